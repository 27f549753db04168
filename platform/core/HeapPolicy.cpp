#include "platform/core/HeapPolicy.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool HeapPolicy::apply()
{
#if defined(__GLIBC__)
    // Setting the limit also stops glibc from moving it (and the trim threshold with it).
    return mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1;
#else
    return false;
#endif
}
