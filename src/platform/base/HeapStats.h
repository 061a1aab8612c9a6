#pragma once

namespace platform {

// The allocator's figures for the process heap, in bytes: what is free inside it, and its whole size.
struct HeapStats {
    double freeBytes = 0;
    double totalBytes = 0;
};

HeapStats heapStats();

}  // namespace platform
