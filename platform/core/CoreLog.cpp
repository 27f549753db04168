/*
 * Defines the logging category that the core library's sources write their warnings to.
 */
#include "platform/core/CoreLog.h"

Q_LOGGING_CATEGORY(lcPlatformCore, "corvex.platform.core")
