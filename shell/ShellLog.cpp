/*
 * Defines the shell's only logging category, which its header declares.
 */
#include "shell/ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "corvex.shell")
