#pragma once

#include <QLoggingCategory>

// The one logging category of the web engine module ("corvex.platform.webengine"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcWebEngine)
