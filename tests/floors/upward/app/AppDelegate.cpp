// The shell may use every floor.
#include "app/AppDelegate.h"

#include "app/kit/Screen.h"
#include "data/screens/Login.h"