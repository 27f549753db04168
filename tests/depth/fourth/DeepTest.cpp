// A sample tree for the fixture depth check's own test: never compiled.
#include "FolderFixture.h"

namespace {

// A name for the file's fixture: no level of its own.
using SameLevel = FileTest;

// Level three, the deepest allowed; the template's comma is no second base.
class CaseTest : public SameLevel, public ::testing::WithParamInterface<std::pair<int, int>> {
};

// Level four: the one the check names.
class FourthTest : public CaseTest {
};

// Not a fixture at all.
struct Row : Other {
};

} // namespace
