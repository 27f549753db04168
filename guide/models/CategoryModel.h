#pragma once

// The category record lives with the data services, which the remote setup shares; the guide's
// screens include it from here.
#include "data/records/CategoryModel.h"