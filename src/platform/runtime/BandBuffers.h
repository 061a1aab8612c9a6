#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A band's pixels as a picture in rows hands them on: its rows one after another. Shared so that it can
// ride in a queued task; the buffer goes back where it came from when the last holder lets go.
using BandPixels = std::shared_ptr<std::uint8_t[]>;

// Buffers for the bands of pictures that decode in rows. A decode takes one per band on its worker, the
// band goes to the main thread in it, and the buffer comes back here once the main thread has put the rows
// where they go, so that the bands of every page reuse the same few buffers. (A fresh buffer per band was
// mapped and zero-filled by the kernel, cleared again as a vector, and unmapped on the main thread.)
//
// A buffer's bytes are as the last band left them: whoever takes one writes the part it uses. At most
// `keepIdle` buffers wait here for reuse, none larger than `largestKept` bytes; the others are freed when
// they come back. Safe to use from any thread; buffers may outlive the BandBuffers.
class BandBuffers {
  public:
    BandBuffers(std::size_t keepIdle, std::size_t largestKept);
    ~BandBuffers();
    BandBuffers(const BandBuffers&) = delete;
    BandBuffers& operator=(const BandBuffers&) = delete;

    // At least `bytes` bytes (a waiting buffer that is large enough, else a new one); null for 0 bytes.
    BandPixels take(std::size_t bytes);

    // Buffers waiting for reuse, and buffers made so far (for tests).
    std::size_t idle() const;
    std::size_t made() const;

  private:
    struct Pool;
    std::shared_ptr<Pool> pool_;
};

}  // namespace platform
