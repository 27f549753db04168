#pragma once

#include <functional>

class NavigationController;

// The accessory connection guide as its openers (the remote home, the first remote screen) see
// it: a screen made from the nib "RCConnectSettingViewController" that keeps a handler. The
// guide itself lives in the setup folder and registers that nib.
class RCConnectionGuide {
public:
    static constexpr auto kNibName = "RCConnectSettingViewController";

    virtual ~RCConnectionGuide() = default;
    virtual void setHandler(std::function<void()> handler) = 0;

    // Makes the guide, gives it the handler and pushes it, animated; a placeholder page when the
    // guide is not installed. Nothing without a navigation controller.
    static void push(NavigationController* navigation, std::function<void()> handler);
};
