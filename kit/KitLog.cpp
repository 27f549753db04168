/*
 * Defines the lcKit category declared in the header, used by the kit's sources.
 */
#include "kit/KitLog.h"

Q_LOGGING_CATEGORY(lcKit, "corvex.kit")
