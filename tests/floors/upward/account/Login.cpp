// An account screen reaching into the shell: named as well.
#include "account/Login.h"

#include "shell/AppDelegate.h"