/*
 * Registers the welcome screen's nib, then the settings screen's.
 */
#include "app/AppInstall.h"

#include "app/SettingViewController.h"
#include "app/WelcomeViewController.h"

void installApp()
{
    WelcomeViewController::registerNib();
    SettingViewController::registerNib();
}
