#pragma once

#include <cstddef>

namespace platform::display {

// Where SDL puts a page texture's pixels. SDL's software renderer keeps every texture as a surface in
// memory and zero-fills it as it makes it; a page texture is 1 to 16 MiB, so making one used to fault its
// memory in 4 KiB at a time on the main thread (the kernel zeroing and accounting each small page), most
// of the start-up's cost of making the pages.
//
// While a TextureMemory::Scope lives on a thread, each allocation SDL makes on that thread of at least
// kLargeBytes is mapped on its own, starting on a 2 MiB boundary, with the hint for transparent huge
// pages: where the kernel has them to give, the block is faulted in 2 MiB at a time. Nothing else changes:
// smaller allocations, those made outside a scope and those of other threads go to SDL's allocator as
// before, and every block goes back to the system whole when SDL frees it. The block is mapped to the
// 4 KiB page that ends it, so no more memory is held than before. Where the platform has no such mapping
// (the web build), a scope does nothing.
class TextureMemory {
  public:
    static constexpr std::size_t kLargeBytes = std::size_t{1} << 20;

    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The blocks mapped so far and not yet freed, and whether the block at `p` is one (for tests).
    static std::size_t liveBlocks();
    static bool isLargeBlock(const void* p);
};

}  // namespace platform::display
