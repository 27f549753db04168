#pragma once

#include "platform/core/Seam.h"

class NavigationController;
class RCInitialViewController;
class ViewController;

// Decides the first screen of the remote section for a way into it other than the remote home:
// the first remote screen while the user has no remote, nothing once one is stored (the home
// lists them). Nothing in the app enters the section this way yet.
class ZappomaticusHelper final {
public:
    [[nodiscard]] static ZappomaticusHelper& sharedHelper();
    [[nodiscard]] static corvex::Seam<ZappomaticusHelper>& seam();

    // A new first remote screen when the store holds no remote; otherwise null.
    [[nodiscard]] ViewController* remoteHomeController() const;
    // A new first remote screen with its back button shown and its enter button hidden.
    [[nodiscard]] RCInitialViewController* RCInitial() const;
    // Pushes remoteHomeController(), animated; nothing when it gives none.
    void showRemoteControlInViewController(NavigationController* navigation) const;
};
