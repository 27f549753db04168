/*
 * Emits one warning through the lcPlatformUi category and one through the uncategorised qWarning.
 */
#include "platform/ui/UiLog.h"

void shout()
{
    qCWarning(lcPlatformUi) << "named";
    qWarning() << "bare stream";
}
