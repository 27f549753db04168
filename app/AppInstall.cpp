#include "app/AppInstall.h"

#include "app/kit/BrowserSlot.h"
#include "app/kit/NavigationBarFixedHeight.h"
#include "app/SettingViewController.h"
#include "app/kit/ScrollViewPanGestureEvent.h"
#include "data/screens/WebViewViewController.h"
#include "app/WelcomeViewController.h"
#include "engine/screens/SoundOutputDevices.h"

namespace {

ViewController* makeBrowser(const QString& url, std::function<void()> backHandler)
{
    auto* browser = new WebViewViewController(url);
    browser->setBackHandler(std::move(backHandler));
    return browser;
}

} // namespace

void installApp()
{
    installFixedHeightWhenStatusBarHidden();
    installScrollViewPanGestureEvent();
    BrowserSlot::setMaker(makeBrowser);
    SoundOutputDevices::setBrowserMaker(makeBrowser);
    WelcomeViewController::registerNib();
    SettingViewController::registerNib();
}
