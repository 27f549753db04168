#include "kit/KitInstall.h"

#include "kit/NavigationBarFixedHeight.h"
#include "kit/PanNavigationController.h"
#include "kit/ScrollViewPanGestureEvent.h"
#include "engine/screens/CorvexSDK.h"

void installKit()
{
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
    // The hot sections' module page sits in the kit's swipe-back stack, whose back swipe the
    // guide's paged views wait for.
    CorvexSDK::setPanNavigationMaker([](ViewController* root) { return new PanNavigationController(root); });
}
