/*
 * Defines the web engine module's one logging category, which the backend's warnings go through.
 */
#include "platform/webengine/WebEngineLog.h"

// Logging rules can switch its messages off or on by this name.
Q_LOGGING_CATEGORY(lcWebEngine, "corvex.platform.webengine")
