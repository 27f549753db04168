/*
 * Defines the category the header declares, under its dotted name.
 */
#include "platform/multimedia/MultimediaLog.h"

Q_LOGGING_CATEGORY(lcMultimedia, "corvex.platform.multimedia")
