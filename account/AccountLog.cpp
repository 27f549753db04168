/*
 * Defines the account library's logging category that its header declares.
 */
#include "account/AccountLog.h"

Q_LOGGING_CATEGORY(lcAccount, "corvex.account")
