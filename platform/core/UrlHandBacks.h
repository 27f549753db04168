#pragma once

#include "platform/core/Seam.h"

#include <QList>
#include <QUrl>

#include <mutex>

// Where the URLs that social apps hand back to this app go: the QQ client's and the sharing
// client's URL handlers. There are no such apps on the desktop, so the handlers here only keep
// what they were given (the stand-in of both clients) and take every URL.
class UrlHandBacks final {
public:
    [[nodiscard]] static UrlHandBacks& instance();
    [[nodiscard]] static corvex::Seam<UrlHandBacks>& seam();

    bool handleQQ(const QUrl& url);
    bool handleSharing(const QUrl& url);

    [[nodiscard]] QList<QUrl> qqUrls() const;
    [[nodiscard]] QList<QUrl> sharingUrls() const;

private:
    mutable std::mutex m_mutex;
    QList<QUrl> m_qq;
    QList<QUrl> m_sharing;
};
