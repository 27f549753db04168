/*
 * Defines the logging category that the header declares for the server.
 */
#include "server/ServerLog.h"

Q_LOGGING_CATEGORY(lcServer, "corvex.server")
