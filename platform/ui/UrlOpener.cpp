#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>

UrlOpener::UrlOpener(Handler handler)
    : m_handler(std::move(handler))
{
}

UrlOpener::UrlOpener(Mode mode)
{
    if (mode == Mode::RecordOnly)
        m_handler = [](const QUrl&) { return true; };
}

UrlOpener& UrlOpener::instance()
{
    return *seam().get();
}

corvex::Seam<UrlOpener>& UrlOpener::seam()
{
    static corvex::Seam<UrlOpener> seam([] { return std::make_shared<UrlOpener>(); });
    return seam;
}

bool UrlOpener::openURL(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_opened.append(url);
    }
    if (m_handler)
        return m_handler(url);
    return QDesktopServices::openUrl(url);
}

QList<QUrl> UrlOpener::opened() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}
