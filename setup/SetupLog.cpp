/*
 * Defines the category the header declares, so setup code can log through it.
 */
#include "setup/SetupLog.h"

Q_LOGGING_CATEGORY(lcSetup, "corvex.setup")
