/*
 * Warns through lcPlatformUi, the category that the included platform UI log header declares.
 */
#include "platform/ui/UiLog.h"

void press()
{
    qCWarning(lcPlatformUi) << "a neighbour's category";
}
