// A kit test whose own includes are of the engine: the kit comes through its folder's fixture.
#include "tests/kit/KitFixture.h"
#include "engine/Remote.h"
