#pragma once

#include <QLoggingCategory>

// The one logging category of the setup library ("corvex.setup").
Q_DECLARE_LOGGING_CATEGORY(lcSetup)
