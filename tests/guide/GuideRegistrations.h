#pragma once

#include "guide/detail/DetailPageFactories.h"
#include "guide/detail/DetailSubPages.h"
#include "guide/live/OperatorChooserSlot.h"
#include "guide/models/ProgrammeDetailSlot.h"
#include "platform/core/Scoped.h"
#include "tests/data/DataRegistrations.h"

namespace corvex::test {

// The registries installGuide() fills besides those of the folders below it, scoped to the test
// (see AppRegistrations).
struct GuideRegistrations : DataRegistrations {
    corvex::Scoped<ProgrammeDetailSlot::OpenerSlot> programmeDetail;
    corvex::Scoped<OperatorChooserSlot::FinderSlot> operatorFinder;
    corvex::Scoped<DetailSubPages> detailSubPages;
    corvex::Scoped<DetailPageFactories> detailPages;
};

} // namespace corvex::test
