/*
 * Runs the kit's two global installers: the navigation bar height rule and the scroll view gesture
 * rule.
 */
#include "app/kit/KitInstall.h"

#include "app/kit/NavigationBarFixedHeight.h"
#include "app/kit/ScrollViewPanGestureEvent.h"

void installKit()
{
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
}
