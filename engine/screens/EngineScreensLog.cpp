/*
 * Defines the logging category that the engine screens' header declares.
 */
#include "engine/screens/EngineScreensLog.h"

Q_LOGGING_CATEGORY(lcEngineScreens, "corvex.engine.screens")
