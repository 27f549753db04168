// The kit's fixture: a test that includes it tests the kit, whatever else it includes.
#pragma once
#include "kit/Card.h"
