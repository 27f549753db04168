#pragma once

#include "platform/core/Seam.h"

#include <QList>
#include <QUrl>

#include <deque>
#include <mutex>

// Where the URLs that social apps hand back to this app go: the QQ client's and the sharing
// client's URL handlers. There are no such apps on the desktop, so the handlers here only keep
// what they were given (the stand-in of both clients) until it is taken. A URL may come from any
// program the user starts, so what is kept is bounded: the latest few of each client, each of a
// bounded length; an older one goes as a newer one comes.
class UrlHandBacks final {
public:
    // A client's hand-back (an authorisation answer) is far shorter; a longer URL is refused.
    static constexpr qsizetype kMaxUrlLength = 8 * 1024;
    // Of each client, at most this many URLs wait to be taken.
    static constexpr qsizetype kKeptPerClient = 16;

    [[nodiscard]] static UrlHandBacks& instance();
    [[nodiscard]] static corvex::Seam<UrlHandBacks>& seam();

    // True when the URL was taken (false for one longer than kMaxUrlLength).
    bool handleQQ(const QUrl& url);
    bool handleSharing(const QUrl& url);

    // The URLs handed back since the last take, oldest first; taking empties the list.
    [[nodiscard]] QList<QUrl> takeQQUrls();
    [[nodiscard]] QList<QUrl> takeSharingUrls();

private:
    bool keep(std::deque<QUrl>& kept, const QUrl& url);
    [[nodiscard]] QList<QUrl> take(std::deque<QUrl>& kept);

    std::mutex m_mutex;
    std::deque<QUrl> m_qq;
    std::deque<QUrl> m_sharing;
};
