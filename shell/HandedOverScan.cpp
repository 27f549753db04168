#include "shell/HandedOverScan.h"

#include "shell/ShellLog.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SideDrawerController.h"

bool HandedOverScan::keep(Source source, const QString& value)
{
    if (!hasRoom()) {
        qCWarning(lcShell) << "A handed-over QR code was refused:" << m_waiting.size() << "wait to be read already";
        return false;
    }
    m_waiting.emplace_back(source, value);
    return true;
}

void HandedOverScan::readOn(SideDrawerController* drawer, NavigationController* home, const std::function<void()>& readNext)
{
    if (m_waiting.empty() || !home || m_reading)
        return;
    // While the home's stack slides (the scanner the user opened going back, a screen coming in)
    // it takes no screen and lets none go: the scanner opened now would be dropped, and the code
    // with it. The code waits for the slide to end.
    if (home->isTransitioning()) {
        if (readNext)
            Scheduler::instance().after(NavigationController::kTransitionDuration, readNext);
        return;
    }
    const auto [source, value] = m_waiting.front();
    m_waiting.pop_front();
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
    // Handed to the device for this scanner only: the QR button's scanners read the device's
    // own source again.
    case Source::Text:
        CaptureDevice::instance().handOverText(value);
        screen->openScanner();
        break;
    case Source::Picture:
        CaptureDevice::instance().handOverPictureFile(value);
        screen->openScanner();
        break;
    case Source::Link:
        screen->parseScanResult(value);
        break;
    }
    // The scanner reads the device once it is in: the next scan must not take the device before.
    ViewController* scanner = home->topViewController();
    const bool fromDevice = source == Source::Text || source == Source::Picture;
    if (fromDevice && scanner == screen) {
        qCWarning(lcShell) << "A handed-over QR code was not read: the home opened no scanner for it";
        CaptureDevice::instance().dropHandOver();
    }
    if (scanner && scanner != screen) {
        m_reading = scanner;
        QObject::connect(scanner, &QObject::destroyed, scanner, [readNext, fromDevice] {
            // A scanner closed before it read leaves its code to no other.
            if (fromDevice)
                CaptureDevice::instance().dropHandOver();
            if (readNext)
                readNext();
        });
        return;
    }
    if (!m_waiting.empty() && readNext)
        readNext();
}
