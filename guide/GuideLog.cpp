/*
 * Holds the single definition of lcGuide, which the header declares.
 */
#include "guide/GuideLog.h"

Q_LOGGING_CATEGORY(lcGuide, "corvex.guide")
