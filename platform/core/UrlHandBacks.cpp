/*
 * Keeps the URLs given to the QQ and sharing handlers in two bounded deques under one mutex, until
 * a take call hands one deque out and empties it.
 */
#include "platform/core/UrlHandBacks.h"

#include "platform/core/CoreLog.h"

#include <QDebug>

UrlHandBacks& UrlHandBacks::instance()
{
    return *seam().get();
}

corvex::Seam<UrlHandBacks>& UrlHandBacks::seam()
{
    static corvex::Seam<UrlHandBacks> seam([] { return std::make_shared<UrlHandBacks>(); });
    return seam;
}

bool UrlHandBacks::handleQQ(const QUrl& url)
{
    return keep(m_qq, url);
}

bool UrlHandBacks::handleSharing(const QUrl& url)
{
    return keep(m_sharing, url);
}

QList<QUrl> UrlHandBacks::takeQQUrls()
{
    return take(m_qq);
}

QList<QUrl> UrlHandBacks::takeSharingUrls()
{
    return take(m_sharing);
}

bool UrlHandBacks::keep(std::deque<QUrl>& kept, const QUrl& url)
{
    // The encoded length: what the URL holds, whatever its characters.
    const qsizetype length = url.toEncoded().size();
    // Checked before locking, so an oversized URL is refused without touching either deque.
    if (length > kMaxUrlLength) {
        qCWarning(lcPlatformCore).noquote() << "A handed-back URL of" << length << "bytes was refused: at most" << kMaxUrlLength;
        return false;
    }
    const std::lock_guard lock(m_mutex);
    kept.push_back(url);
    // Drops from the front: with 16 kept, a 17th push evicts the oldest, so the deque holds the
    // newest 16.
    while (qsizetype(kept.size()) > kKeptPerClient)
        kept.pop_front();
    return true;
}

QList<QUrl> UrlHandBacks::take(std::deque<QUrl>& kept)
{
    const std::lock_guard lock(m_mutex);
    // Copying and clearing under one lock means a URL kept concurrently lands in this list or the
    // next, never in both or neither.
    QList<QUrl> taken(kept.begin(), kept.end());
    kept.clear();
    return taken;
}
