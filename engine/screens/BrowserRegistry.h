#pragma once

#include "platform/core/Seam.h"

#include <QString>

#include <functional>

class NavigationController;
class ViewController;

// The one place through which the engine's pages and the remote screens open the in-app
// browser: the app registers its browser screen here at start-up; until then a plain web page
// with a back button stands in. A screen asks for the page and pushes or presents it; the back
// handler is where it leaves it again. A test scopes a registry of its own with
// corvex::Scoped<BrowserRegistry>, with or without a maker.
class BrowserRegistry final {
public:
    // Makes the browser for the address with the handler the user's "back" runs.
    using Maker = std::function<ViewController*(const QString& url, std::function<void()> backHandler)>;

    BrowserRegistry() = default;
    explicit BrowserRegistry(Maker maker);

    [[nodiscard]] static BrowserRegistry& instance();
    [[nodiscard]] static corvex::Seam<BrowserRegistry>& seam();

    void registerMaker(Maker maker);

    // The browser page for the address (the registered one, or the plain page).
    [[nodiscard]] static ViewController* make(const QString& url, std::function<void()> backHandler);
    // Pushes the browser on `navigation` with a back handler that pops it, animated; returns the
    // page, or null without a navigation stack.
    static ViewController* push(NavigationController* navigation, const QString& url);

private:
    Maker m_maker;
};
