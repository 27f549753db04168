/*
 * Chooses and pushes the first screen of the remote section. sharedHelper() reaches the helper
 * through a function-local seam. remoteHomeController() asks the store whether any remote is kept,
 * and only when none is does it build the first remote screen that
 * showRemoteControlInViewController() pushes.
 */
#include "panels/home/ZappomaticusHelper.h"

#include "data/DBHelper.h"
#include "panels/home/RCInitialViewController.h"
#include "platform/ui/NavigationController.h"

#include <memory>

corvex::Seam<ZappomaticusHelper>& ZappomaticusHelper::seam()
{
    // A function-local static, built once on the first call, with a factory that makes the helper
    // as a shared pointer.
    static corvex::Seam<ZappomaticusHelper> instance([] { return std::make_shared<ZappomaticusHelper>(); });
    return instance;
}

ZappomaticusHelper& ZappomaticusHelper::sharedHelper()
{
    return *seam().get();
}

ViewController* ZappomaticusHelper::remoteHomeController() const
{
    if (DBHelper::instance().whetherHaveRemoteDevice())
        return nullptr;
    return RCInitial();
}

RCInitialViewController* ZappomaticusHelper::RCInitial() const
{
    auto* controller = new RCInitialViewController();
    controller->setHideBackButton(false);
    controller->setHideEnterButton(true);
    return controller;
}

void ZappomaticusHelper::showRemoteControlInViewController(NavigationController* navigation) const
{
    if (!navigation)
        return;
    // With a remote stored there is no first screen to show: the home lists the remotes.
    if (ViewController* controller = remoteHomeController())
        navigation->pushViewController(controller, true);
}
