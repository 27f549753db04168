#include "app/AppInstall.h"

#include "app/NavigationBarFixedHeight.h"
#include "app/ScrollViewPanGestureEvent.h"

void installApp()
{
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
}
