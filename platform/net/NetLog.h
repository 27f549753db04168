#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's network library ("corvex.platform.net"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformNet)
