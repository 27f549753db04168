#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's stream player library ("corvex.platform.media"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformMedia)
