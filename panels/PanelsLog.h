#pragma once

#include <QLoggingCategory>

// The one logging category of the panels library ("corvex.panels").
Q_DECLARE_LOGGING_CATEGORY(lcPanels)
