#include "platform/core/UrlHandBacks.h"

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
    std::lock_guard lock(m_mutex);
    m_qq.append(url);
    return true;
}

bool UrlHandBacks::handleSharing(const QUrl& url)
{
    std::lock_guard lock(m_mutex);
    m_sharing.append(url);
    return true;
}

QList<QUrl> UrlHandBacks::qqUrls() const
{
    std::lock_guard lock(m_mutex);
    return m_qq;
}

QList<QUrl> UrlHandBacks::sharingUrls() const
{
    std::lock_guard lock(m_mutex);
    return m_sharing;
}
