/*
 * Defines the lcPlatformNet logging category under the name corvex.platform.net, for the included
 * header.
 */
#include "platform/net/NetLog.h"

Q_LOGGING_CATEGORY(lcPlatformNet, "corvex.platform.net")
