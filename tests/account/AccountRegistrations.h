#pragma once

#include "tests/support/ShellRegistrations.h"

namespace corvex::test {

// The registries installAccount() fills besides those of the folders below it, scoped to the test
// (see ShellRegistrations). The panels and the remote setup register only into those.
struct AccountRegistrations : ShellRegistrations {};

} // namespace corvex::test
