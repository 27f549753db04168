/*
 * Defines the logging category the header declares, once, for every image source.
 */
#include "platform/image/ImageLog.h"

Q_LOGGING_CATEGORY(lcPlatformImage, "corvex.platform.image")
