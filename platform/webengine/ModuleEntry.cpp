// The web engine module's entry points, looked up by name when the app loads the module, declared
// once for both (platform/web/WebEngineModuleEntries.h).
#include "platform/web/WebEngineModuleEntries.h"
#include "platform/webengine/WebEngineBackend.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace {

WebEngineBackend::ViewHost viewHost = nullptr;

} // namespace

extern "C" {

Q_DECL_EXPORT void corvex_webengine_start(CorvexWebEngineViewHost host)
{
    viewHost = host;
}

Q_DECL_EXPORT void corvex_webengine_register_app_schemes(const QList<QByteArray>& appUrlSchemes)
{
    WebEngineBackend::registerAppSchemes(appUrlSchemes);
}

Q_DECL_EXPORT WebViewBackend* corvex_webengine_make_backend()
{
    return new WebEngineBackend(viewHost);
}

Q_DECL_EXPORT void corvex_webengine_remove_all_data()
{
    WebEngineBackend::removeAllData();
}

} // extern "C"
