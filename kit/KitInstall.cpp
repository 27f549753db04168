#include "kit/KitInstall.h"

#include "kit/NavigationBarFixedHeight.h"
#include "kit/ScrollViewPanGestureEvent.h"

void installKit()
{
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
}
