#pragma once

#include <functional>

#include <QString>

#include "platform/core/Slot.h"

class NavigationController;
class ViewController;

// The one place through which the remote screens open the in-app browser: the app registers
// its browser screen here at start-up; until then a plain web page with a back button stands
// in. A screen asks for the page and pushes it; the back handler is where it pops it again.
class BrowserSlot final {
public:
    // Makes the browser for the address with the handler the user's "back" runs.
    using Maker = std::function<ViewController*(const QString& url, std::function<void()> backHandler)>;
    // The maker in use; a test scopes it with corvex::Scoped<BrowserSlot::Slot>.
    using Slot = corvex::Slot<BrowserSlot, Maker>;

    static void setMaker(Maker maker);
    [[nodiscard]] static bool hasMaker();
    // The browser page for the address (the registered one, or the plain page).
    [[nodiscard]] static ViewController* make(const QString& url, std::function<void()> backHandler);
    // Pushes the browser on `navigation` with a back handler that pops it, animated; returns the
    // page, or null without a navigation stack.
    static ViewController* push(NavigationController* navigation, const QString& url);

    // Puts a maker in the slot for its lifetime and the previous one back when it goes.
    class ScopedMaker final {
    public:
        explicit ScopedMaker(Maker maker);
        ~ScopedMaker();
        ScopedMaker(const ScopedMaker&) = delete;
        ScopedMaker& operator=(const ScopedMaker&) = delete;

    private:
        Maker m_previous;
    };
};
