#pragma once

#include "kit/CXViewUtils.h"

// The first top-level object of the layout registered under T's class name that is a T;
// nullptr when there is none (a view decoded without subviews replaces itself with it).
template <typename T>
[[nodiscard]] T* loadFromNibNoOwner()
{
    return cx_loadFromNibNoOwner<T>();
}
