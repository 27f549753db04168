// An account screen reaching into the shell: named as well.
#include "data/screens/Login.h"

#include "app/AppDelegate.h"