#pragma once

#include <QLoggingCategory>

// The one logging category of the stand-in server ("corvex.server"): what its operator must
// hear about (a damaged state file set aside), on the server's standard error.
Q_DECLARE_LOGGING_CATEGORY(lcServer)
