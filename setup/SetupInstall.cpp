#include "setup/SetupInstall.h"

void installSetup()
{
}
