// Findings of the screen lint that are known and whose mends are pending: those of other open
// issues (being mended on their own branches; remove a declaration when its mend is merged, the
// lint then fails on it as matching nothing). Each names the case, the rule, the view's path and
// why it is still there. None is pending today.
#include "tests/lint/ScreenLintFixture.h"

namespace corvex::test {

const std::vector<PendingFinding>& pendingFindings()
{
    static const std::vector<PendingFinding> pending = {};
    return pending;
}

} // namespace corvex::test
