#pragma once
// A data service naming the kit with angle brackets: the same upward include in the other form.
#include <kit/Screen.h>
