/*
 * Defines the audio library's logging category, named corvex.platform.audio.
 */
#include "platform/audio/AudioLog.h"

Q_LOGGING_CATEGORY(lcPlatformAudio, "corvex.platform.audio")
