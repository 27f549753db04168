#pragma once

#include "news/article/NewsShareRegistry.h"
#include "platform/core/Scoped.h"
#include "tests/guide/GuideRegistrations.h"

namespace corvex::test {

// The registries installNews() fills besides those of the folders below it, scoped to the test
// (see ShellRegistrations).
struct NewsRegistrations : GuideRegistrations {
    corvex::Scoped<NewsShareRegistry> newsShare;
};

} // namespace corvex::test
