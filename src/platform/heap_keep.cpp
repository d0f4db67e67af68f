#include "platform/heap_keep.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

std::atomic<int> g_depth{0};

#if defined(__GLIBC__)
// The C library's own defaults.
constexpr int DefaultThreshold = 128 * 1024;
// Its upper bound for blocks served from the heap on 64-bit systems.
constexpr int LargestHeapBlock = 32 * 1024 * 1024;
constexpr int KeptMemory = 256 * 1024 * 1024;
#endif

}  // namespace

HeapKeep::HeapKeep()
{
    if (g_depth.fetch_add(1) != 0)
        return;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, KeptMemory);
#endif
}

HeapKeep::~HeapKeep()
{
    if (g_depth.fetch_sub(1) != 1)
        return;
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, DefaultThreshold);
    mallopt(M_MMAP_THRESHOLD, DefaultThreshold);
    malloc_trim(0);
#endif
}

}  // namespace platform
