#pragma once

#include <QLoggingCategory>

// The one logging category of the news library ("corvex.news").
Q_DECLARE_LOGGING_CATEGORY(lcNews)
