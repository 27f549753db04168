#include "shell/HandedOverScan.h"

#include "shell/ShellLog.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SideDrawerController.h"

#include <utility>

void HandedOverScan::keep(Source source, const QString& value)
{
    m_scan = std::make_pair(source, value);
}

void HandedOverScan::readOn(SideDrawerController* drawer, NavigationController* home)
{
    if (!m_scan || !home)
        return;
    const auto [source, value] = *std::exchange(m_scan, std::nullopt);
    // The home comes to the front: the drawer's menu closes and what was pushed on it goes.
    if (drawer) {
        if (drawer->isSideOpen())
            drawer->close(false);
        if (drawer->centerViewController() != home)
            drawer->setCenterViewController(home);
    }
    home->popToRootViewController(false);
    auto* screen = qobject_cast<RCHomeViewController*>(home->viewControllers().value(0));
    if (!screen) {
        qCWarning(lcShell) << "A handed-over QR code was ignored: there is no home to read it on";
        return;
    }
    switch (source) {
    case Source::Text:
        CaptureDevice::instance().useText(value);
        screen->openScanner();
        break;
    case Source::Picture:
        CaptureDevice::instance().usePictureFile(value);
        screen->openScanner();
        break;
    case Source::Link:
        screen->parseScanResult(value);
        break;
    }
}
