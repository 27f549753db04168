#pragma once

#include "platform/core/Scoped.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"

#include <QPointer>

#include <memory>

namespace corvex::test {

// Web pages made while it lives start their engine as in the app (late, through the starting
// backend), with the test engine in the place of the web engine; or no engine at all once
// `canStart` is false, as where the web engine cannot be loaded.
class StartingTestEngine final {
public:
    StartingTestEngine();

    bool canStart = true;
    // The test engine the last page started, while it lives.
    QPointer<WebViewTestBackend> engine;

private:
    Scoped<WebViewBackendFactory> m_factory;
};

} // namespace corvex::test
