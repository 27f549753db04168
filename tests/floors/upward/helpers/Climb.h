#pragma once
// A helper climbing out of its folder to reach the kit: a relative path must not hide the floor.
#include "../kit/Screen.h"
