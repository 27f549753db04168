#pragma once

// The programme record lives with the app database, which stores reservations from it; the
// guide's screens include it from here.
#include "data/records/LiveProgram.h"