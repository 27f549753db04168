/*
 * Defines the engine's logging category, which its header declares for every source.
 */
#include "engine/EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "corvex.engine")
