/*
 * Defines the lcPlatformUi logging category under the name corvex.platform.ui, for the included
 * header.
 */
#include "platform/ui/UiLog.h"

Q_LOGGING_CATEGORY(lcPlatformUi, "corvex.platform.ui")
