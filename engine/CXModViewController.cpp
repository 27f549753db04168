/*
 * Applies the controller's preferred status-bar visibility and style, without animation, each time
 * its view is about to appear, and limits the screen to the two portrait orientations.
 */
#include "engine/CXModViewController.h"

#include "platform/Application.h"
#include "platform/ScreenTypes.h"

CXModViewController::CXModViewController(QObject* parent)
    : ViewController(parent)
{
}

void CXModViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(prefersStatusBarHidden(), StatusBarAnimation::None);
    Application::shared().setStatusBarStyle(preferredStatusBarStyle());
}

unsigned CXModViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}
