#include "platform/web/WebsiteDataStore.h"

#ifdef CORVEX_HAS_WEBENGINE
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#endif

void WebsiteDataStore::removeAllData()
{
#ifdef CORVEX_HAS_WEBENGINE
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->cookieStore()->deleteAllCookies();
    profile->clearHttpCache();
    profile->clearAllVisitedLinks();
#endif
}
