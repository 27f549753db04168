#pragma once

#include <QLoggingCategory>

// The one logging category of the account library ("corvex.account").
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
