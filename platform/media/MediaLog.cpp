/*
 * Defines the media logging category, filtered by the name "corvex.platform.media".
 */
#include "platform/media/MediaLog.h"

Q_LOGGING_CATEGORY(lcPlatformMedia, "corvex.platform.media")
