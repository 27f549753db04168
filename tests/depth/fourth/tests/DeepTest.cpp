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

// Level four again, its bases on the next line.
class WrappedFourthTest
    : public CaseTest {
};

// Level four as a template.
template <typename Row, class Column>
class TemplateFourthTest : public CaseTest, public ::testing::WithParamInterface<std::pair<Row, Column>> {
};

// Not a fixture at all.
struct Row : Other {
};

} // namespace
