#include "platform/MemoryTuning.h"

#include <cstdlib>   // defines __GLIBC__ on glibc systems
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTuning {

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Give memory back only beyond 256 MB free at the top of the heap, take
    // blocks below 32 MB from the heap, and grow it 16 MB at a time.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

} // namespace MemoryTuning
