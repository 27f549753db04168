#pragma once
// A widget-free helper reaching up into the screen kit: the floor check must name it.
#include "kit/Screen.h"