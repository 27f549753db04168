#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>

UrlOpener::UrlOpener(Handler handler)
    : m_handler(std::move(handler))
{
}

corvex::Seam<UrlOpener>& UrlOpener::seam()
{
    static corvex::Seam<UrlOpener> seam([] { return std::make_shared<UrlOpener>(); });
    return seam;
}

UrlOpener& UrlOpener::instance()
{
    return *seam().get();
}

bool UrlOpener::openURL(const QUrl& url)
{
    m_opened << url;
    if (m_handler)
        return m_handler(url);
    return QDesktopServices::openUrl(url);
}
