#include "platform/base/HeapStats.h"

#include <malloc.h>

namespace platform {

HeapStats heapStats() {
#if defined(__EMSCRIPTEN__)
    // The web build's allocator has only the classic interface.
    const struct mallinfo info = mallinfo();
#else
    const struct mallinfo2 info = mallinfo2();
#endif
    return HeapStats{static_cast<double>(info.fordblks), static_cast<double>(info.arena + info.hblkhd)};
}

}  // namespace platform
