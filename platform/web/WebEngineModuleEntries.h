#pragma once

#include "platform/core/ModuleEntry.h"
#include "platform/web/WebViewBackend.h"

#include <QByteArray>
#include <QList>

class QWidget;

// The web engine module's entry points, declared once for the module and the app that loads it
// (platform/web/WebEngine.cpp).
extern "C" {
// Wraps an engine view in what joins it to the window; the app hands it over as the module loads.
using CorvexWebEngineViewHost = QWidget* (*)(QWidget* view);
void corvex_webengine_start(CorvexWebEngineViewHost host);
// Called as the module loads (before the engine's first page), and again for schemes added later.
void corvex_webengine_register_app_schemes(const QList<QByteArray>& appUrlSchemes);
WebViewBackend* corvex_webengine_make_backend();
void corvex_webengine_remove_all_data();
}

struct WebEngineModuleEntries {
    static constexpr auto kStart = CORVEX_MODULE_ENTRY(corvex_webengine_start);
    static constexpr auto kRegisterAppSchemes = CORVEX_MODULE_ENTRY(corvex_webengine_register_app_schemes);
    static constexpr auto kMakeBackend = CORVEX_MODULE_ENTRY(corvex_webengine_make_backend);
    static constexpr auto kRemoveAllData = CORVEX_MODULE_ENTRY(corvex_webengine_remove_all_data);
};
