#pragma once

#include "platform/core/Registry.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class SideDrawerController;

// The screen the drawer's centre shows as "home" (the remote home's navigation controller): set
// once by the entry point; the login, profile and settings screens put it back in the centre.
class HomeCenter final {
public:
    HomeCenter() = delete;
    // The screen in use; a test scopes it with corvex::Scoped<HomeCenter::Registry>.
    using Registry = corvex::Registry<HomeCenter, QPointer<ViewController>>;
    [[nodiscard]] static ViewController* currentCenterViewController();
    static void setCurrentCenterViewController(ViewController* controller);
    // Puts a screen in the drawer's centre. The home screen leaving the centre is kept (a child
    // of the drawer) so that it comes back as it was; any other leaving screen goes.
    static void setCenter(SideDrawerController* drawer, ViewController* controller);
};
