#pragma once

#include "guide/detail/DetailPageRegistry.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "platform/core/Scoped.h"
#include "tests/account/AccountRegistrations.h"

namespace corvex::test {

// The registries installGuide() fills besides those of the folders below it, scoped to the test
// (see ShellRegistrations).
struct GuideRegistrations : AccountRegistrations {
    corvex::Scoped<ProgrammeDetailRegistry> programmeDetail;
    corvex::Scoped<DetailPageRegistry> detailPages;
};

} // namespace corvex::test
