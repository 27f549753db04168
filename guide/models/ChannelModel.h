#pragma once

// The channel record lives with the app database, which takes it as an argument; the guide's
// screens include it from here.
#include "data/records/ChannelModel.h"