#pragma once
// The kit may use the helpers below it.
#include "helpers/Helper.h"