#pragma once

#include "tests/engine/screens/FacadeScopes.h"
#include "tests/setup/SetupScopes.h"
#include "tests/support/ScreenTest.h"

// The setup folder's screens in a shown phone window, with the facade's fresh engine and the
// setup's stand-in, database and recorders beside it (SetupScopes), the panels left out.
class SetupScreenTest : public corvex::test::ScreenTest, protected FacadeScopes, protected SetupScopes {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setUpSetup(window(), Panels::Absent);
    }
    void TearDown() override
    {
        tearDownSetup();
        ScreenTest::TearDown();
    }
};
