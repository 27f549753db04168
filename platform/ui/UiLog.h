#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's view library ("corvex.platform.ui"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformUi)
