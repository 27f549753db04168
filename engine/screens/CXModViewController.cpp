#include "engine/screens/CXModViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/ScreenTypes.h"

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
