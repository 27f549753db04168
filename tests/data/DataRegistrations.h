#pragma once

#include "tests/app/AppRegistrations.h"

namespace corvex::test {

// The registries installAccount() fills besides those of the folders below it, scoped to the test
// (see AppRegistrations). The panels and the remote setup register only into those.
struct DataRegistrations : AppRegistrations {};

} // namespace corvex::test
