#pragma once

#include <cstddef>
#include <memory>

namespace platform::display {

// Where SDL puts a page texture's pixels. SDL's software renderer keeps every texture as a surface in
// memory and zero-fills it as it makes it; a page texture is 1 to 16 MiB, so making one faulted its memory
// in 4 KiB at a time on the main thread (the kernel zeroing and accounting each page), most of the
// start-up's cost of making the pages.
//
// While a TextureMemory::Scope lives on a thread, each allocation SDL makes on that thread of at least
// kLargeBytes is a block mapped on its own. Nothing else changes: smaller allocations, those made outside a
// scope and those of other threads go to SDL's allocator as before, and every block goes back to the
// system whole when SDL frees it.
//
// A block can be made ready ahead, on another thread (reserve(), from a decode worker as soon as a
// picture's size is known): mapped and faulted in there, it is handed to the first allocation in a scope
// that it fits, so the zero-fill on the main thread touches memory that is already there. Where the
// platform has no such mapping (the web build), a scope and a reservation do nothing.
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

    // A block made ready for an allocation of about `bytes` (a little more: what SDL adds to align the
    // pixels fits in it). While the reservation lives, the first allocation in a scope that the block fits
    // and that is not larger than it by much takes it; a block still untaken when the reservation goes is
    // unmapped. Null (nothing reserved) while reserving is off, below kLargeBytes, or where the mapping
    // fails. Safe to call on any thread.
    class Reservation;
    static std::shared_ptr<Reservation> reserve(std::size_t bytes);
    // Whether reserve() makes blocks: on while the textures' pixels are SDL's allocations (a software
    // renderer takes the pages; see Renderer::setPageTarget), off by default.
    static void setReserving(bool on);
    static bool reserving();

    // Blocks mapped for allocations and not yet freed; blocks made ready and not yet taken; whether the
    // block at `p` is one of the first (for tests).
    static std::size_t liveBlocks();
    static std::size_t readyBlocks();
    static bool isLargeBlock(const void* p);
};

}  // namespace platform::display
