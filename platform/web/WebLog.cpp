/*
 * Defines the logging category that WebLog.h declares for the web sources.
 */
#include "platform/web/WebLog.h"

Q_LOGGING_CATEGORY(lcPlatformWeb, "corvex.platform.web")
