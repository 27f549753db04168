/*
 * Registers the layout builders of both shell screens, welcome guide first.
 */
#include "shell/ShellInstall.h"

#include "shell/SettingViewController.h"
#include "shell/WelcomeViewController.h"

void installShell()
{
    WelcomeViewController::registerNib();
    SettingViewController::registerNib();
}
