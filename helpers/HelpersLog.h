#pragma once

#include <QLoggingCategory>

// The one logging category of the widget-free helpers library ("corvex.helpers"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcHelpers)
