// A test of the engine's screens left in the kit's folder: nothing of the kit among its includes.
#include "engine/screens/Chooser.h"
#include "platform/ui/View.h"
#include "tests/support/Support.h"
#include "server/StandIn.h"
