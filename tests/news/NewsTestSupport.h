#pragma once

#include "platform/image/ImageUrlLoader.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QUrl>

namespace corvex::test {

// Answers at once: a flat picture of the size registered for the address (120 x 90 for any
// other), or nothing for an address marked as failing. Counts what it was asked.
class SizedPictureLoader final : public ImageUrlLoader {
public:
    void setSize(const QString& url, const QSize& size) { m_sizes.insert(url, size); }
    void setFailing(const QString& url) { m_failing.append(url); }
    [[nodiscard]] int requestsFor(const QString& url) const { return int(m_requests.count(url)); }
    [[nodiscard]] const QStringList& requests() const { return m_requests; }

    void loadImage(const QUrl& url, QObject* /*context*/, Completion done) override
    {
        const QString address = url.toString();
        m_requests.append(address);
        if (m_failing.contains(address)) {
            done(QImage());
            return;
        }
        QImage image(m_sizes.value(address, QSize(120, 90)), QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(address) % 360), 120, 210));
        done(image);
    }

private:
    QHash<QString, QSize> m_sizes;
    QStringList m_failing;
    QStringList m_requests;
};

} // namespace corvex::test
