#pragma once
// A data service naming the account screens with angle brackets: the same upward include in the
// other form.
#include <account/Login.h>
