// The C library's allocator set for the site records.
#include "sitedb/HeapTuning.h"

#include <cstdlib> // tells whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wavenest {

void tuneHeapForSiteRecords()
{
#if defined(__GLIBC__)
    ::mallopt(M_MXFAST, 0); // no fast bins: freed blocks are merged at once
#endif
}

} // namespace wavenest
