// The web engine module's entry points, looked up by name when the app loads the module (see
// platform/web/WebEngine.cpp for their contract).
#include "platform/webengine/WebEngineBackend.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace {

WebEngineBackend::ViewHost viewHost = nullptr;

} // namespace

extern "C" {

Q_DECL_EXPORT void corvex_webengine_start(WebEngineBackend::ViewHost host)
{
    viewHost = host;
}

// Called as the module loads (before the engine's first page), and again for schemes added later.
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
