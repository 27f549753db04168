#pragma once

#include <QLoggingCategory>

// The one logging category of the screen kit ("corvex.kit"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcKit)
