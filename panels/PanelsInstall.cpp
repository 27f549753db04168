#include "panels/PanelsInstall.h"

void installPanels()
{
}
