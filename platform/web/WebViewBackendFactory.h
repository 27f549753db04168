#pragma once

#include "platform/core/Seam.h"

#include <functional>

class WebViewBackend;

// Makes the engine behind each new WebView. None is installed in the app (the web engine is
// used); screen tests install one that makes WebViewTestBackend.
class WebViewBackendFactory final {
public:
    using Make = std::function<WebViewBackend*()>;

    explicit WebViewBackendFactory(Make make);

    // A new backend; the caller owns it. Null when the factory has nothing to make.
    [[nodiscard]] WebViewBackend* make() const;

    [[nodiscard]] static corvex::Seam<WebViewBackendFactory>& seam();

private:
    Make m_make;
};
