/*
 * Registers the welcome and settings nibs for the app's screens.
 */
#include "shell/AppInstall.h"

#include "shell/SettingViewController.h"
#include "shell/WelcomeViewController.h"

void installApp()
{
    WelcomeViewController::registerNib();
    SettingViewController::registerNib();
}
