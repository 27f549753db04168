// The shell may use every floor.
#include "shell/AppDelegate.h"

#include "kit/Screen.h"
#include "account/Login.h"