#include "app/AppInstall.h"

#include "app/NavigationBarFixedHeight.h"
#include "app/ScrollViewPanGestureEvent.h"
#include "app/WelcomeViewController.h"

void installApp()
{
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
    WelcomeViewController::registerNib();
}
