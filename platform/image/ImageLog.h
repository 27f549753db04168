#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's image library ("corvex.platform.image"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformImage)
