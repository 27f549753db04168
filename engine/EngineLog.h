#pragma once

#include <QLoggingCategory>

// The one logging category of the remote engine library ("corvex.engine"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
