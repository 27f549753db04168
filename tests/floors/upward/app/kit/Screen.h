#pragma once
// The kit may use the helpers below it.
#include "app/base/Helper.h"