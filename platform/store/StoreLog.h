#pragma once

#include <QLoggingCategory>

// The one logging category of the object store library ("corvex.platform.store"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformStore)
