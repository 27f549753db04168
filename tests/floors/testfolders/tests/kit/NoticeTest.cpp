// Tests split out of another file, still in their old owners' suites.
#include "tests/kit/KitFixture.h"
TEST_F(SampleTest, BorrowsTheSuiteOfAnotherFile) {}
TEST_F(SampleTest, ToldOncePerSuite) {}
TEST_F(ScreenViewsTest, KeepsTheSuiteOfAGoneFile) {}
