#pragma once

#include "tests/engine/screens/FacadeScopes.h"
#include "tests/support/ScreenTest.h"

// A phone window with the facade's fresh engine beside it.
class FacadeTest : public corvex::test::ScreenTest, protected FacadeScopes { };
