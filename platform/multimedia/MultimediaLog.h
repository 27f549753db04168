#pragma once

#include <QLoggingCategory>

// The one logging category of the multimedia module ("corvex.platform.multimedia"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcMultimedia)
