/*
 * Defines the lcPanels logging category that the header declares.
 */
#include "panels/PanelsLog.h"

Q_LOGGING_CATEGORY(lcPanels, "corvex.panels")
