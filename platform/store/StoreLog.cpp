/*
 * Defines the store library's logging category that its sources log through.
 */
#include "platform/store/StoreLog.h"

Q_LOGGING_CATEGORY(lcPlatformStore, "corvex.platform.store")
