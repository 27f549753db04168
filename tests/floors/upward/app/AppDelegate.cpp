// The shell may use every floor.
#include "app/AppDelegate.h"
#include "data/screens/Login.h"
#include "app/kit/Screen.h"
