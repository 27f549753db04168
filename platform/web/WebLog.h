#pragma once

#include <QLoggingCategory>

// The one logging category of the platform's web view library ("corvex.platform.web"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformWeb)
