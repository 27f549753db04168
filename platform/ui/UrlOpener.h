#pragma once

#include "platform/core/Seam.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <mutex>

// Hands an address to the desktop ("tel:", "mailto:", web pages): the desktop picks the program.
// Every address handed over is also kept, so tests install an opener with their own handler (or
// one that only records), which answers whether a program took it.
class UrlOpener final {
public:
    using Handler = std::function<bool(const QUrl& url)>;
    enum class Mode { Desktop, RecordOnly };

    // Without a handler: the desktop's URL handlers.
    explicit UrlOpener(Handler handler = {});
    // RecordOnly keeps the address and answers that a program took it.
    explicit UrlOpener(Mode mode);

    [[nodiscard]] static UrlOpener& instance();
    [[nodiscard]] static corvex::Seam<UrlOpener>& seam();

    // Whether some program took the address; an invalid or empty one is never handed over.
    bool openURL(const QUrl& url);
    // Everything handed over, in order.
    [[nodiscard]] QList<QUrl> opened() const;

private:
    Handler m_handler;
    mutable std::mutex m_mutex;
    QList<QUrl> m_opened;
};
