#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's audio library ("corvex.platform.audio"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformAudio)
