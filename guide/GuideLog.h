#pragma once

#include <QLoggingCategory>

// The one logging category of the guide library ("corvex.guide").
Q_DECLARE_LOGGING_CATEGORY(lcGuide)
