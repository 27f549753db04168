// Named after a unit of the engine's screens, but kept with the kit's tests.
#include "tests/kit/KitFixture.h"
#include "engine/screens/Picture.h"
