/*
 * Defines lcApp, the category the app library's messages log under.
 */
#include "shell/AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "corvex.app")
