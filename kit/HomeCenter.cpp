/*
 * Keeps the home screen in a registry slot as a guarded pointer, so a destroyed home screen reads
 * back as null. setCenter swaps screens into a drawer's centre.
 */
#include "kit/HomeCenter.h"

#include "platform/ui/SideDrawerController.h"
#include "platform/ui/ViewController.h"

namespace {

QPointer<ViewController>& home()
{
    return HomeCenter::Registry::current();
}

} // namespace

ViewController* HomeCenter::currentCenterViewController()
{
    return home();
}

void HomeCenter::setCurrentCenterViewController(ViewController* controller)
{
    home() = controller;
}

void HomeCenter::setCenter(SideDrawerController* drawer, ViewController* controller)
{
    if (!drawer || !controller)
        return;
    ViewController* old = drawer->centerViewController();
    drawer->setCenterViewController(controller);
    // Only the registered home screen is made a child of the drawer, so it survives being
    // replaced; any other leaving screen is left to the drawer.
    if (old && old != controller && old == home())
        old->setParent(drawer);
}
