// The engine's screens share the engine's folder: a test of them alone is in its place.
#include "engine/screens/Chooser.h"
