/*
 * Defines the logging category that the header declares for the news library.
 */
#include "news/NewsLog.h"

Q_LOGGING_CATEGORY(lcNews, "corvex.news")
