#pragma once

#include <QLoggingCategory>

// The one logging category of the shell library ("corvex.shell").
Q_DECLARE_LOGGING_CATEGORY(lcShell)
