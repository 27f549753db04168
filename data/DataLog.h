#pragma once

#include <QLoggingCategory>

// The one logging category of the content data library ("corvex.data"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcData)
