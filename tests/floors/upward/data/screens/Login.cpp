// An account screen reaching into the shell: named as well.
#include "app/AppDelegate.h"
#include "data/screens/Login.h"
