/*
 * Defines the data library's logging category declared in DataLog.h.
 */
#include "data/DataLog.h"

Q_LOGGING_CATEGORY(lcData, "corvex.data")
