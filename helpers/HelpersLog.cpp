/*
 * Defines the category object behind lcHelpers; the header only declares it.
 */
#include "helpers/HelpersLog.h"

Q_LOGGING_CATEGORY(lcHelpers, "corvex.helpers")
