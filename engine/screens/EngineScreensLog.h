#pragma once

#include <QLoggingCategory>

// The one logging category of the engine's own pages ("corvex.engine.screens"), shared by its sources.
Q_DECLARE_LOGGING_CATEGORY(lcEngineScreens)
