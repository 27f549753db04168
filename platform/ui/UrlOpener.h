#pragma once

#include <functional>

#include <QList>
#include <QUrl>

#include "platform/core/Seam.h"

// Hands an address to the desktop ("tel:", "mailto:", web pages): the desktop picks the program.
// Tests install one with their own handler, which records what was opened and answers whether
// a program took it.
class UrlOpener final {
public:
    using Handler = std::function<bool(const QUrl& url)>;

    // Without a handler: the desktop's URL handlers.
    explicit UrlOpener(Handler handler = {});

    [[nodiscard]] static UrlOpener& instance();
    [[nodiscard]] static corvex::Seam<UrlOpener>& seam();

    // Whether some program took the address.
    bool openURL(const QUrl& url);
    // Everything handed over, in order.
    [[nodiscard]] QList<QUrl> opened() const { return m_opened; }

private:
    Handler m_handler;
    QList<QUrl> m_opened;
};
