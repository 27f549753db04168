#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's core library ("corvex.platform.core"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformCore)
