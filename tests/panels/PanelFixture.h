#pragma once

#include "tests/panels/HomeFixture.h"

// The panels' tests share the folder's fixture: the home's helpers and the described panel's.
using PanelTest = HomeTest;
