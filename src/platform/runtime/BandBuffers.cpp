/*
 * Recycles byte buffers through an idle list under a mutex: take reuses or allocates one and wraps
 * it in a shared pointer, whose deleter passes it to giveBack, to be kept or freed. The list sits
 * in a Pool that each buffer handed out co-owns, so a late return still finds it alive. Allocation
 * runs outside the lock.
 */
#include "platform/runtime/BandBuffers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// New buffers are rounded up to this, so that pages whose rows differ a little in length share buffers.
constexpr std::size_t kGrain = 32u * 1024u;

}  // namespace

struct BandBuffers::Pool {
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
    };
    Pool(std::size_t keep, std::size_t largest) : keepIdle(keep), largestKept(largest) {}
    const std::size_t keepIdle;
    const std::size_t largestKept;
    mutable std::mutex mutex;
    std::vector<Buffer> idle;
    std::size_t made = 0;

    // A buffer that is not kept is freed with the parameter, after the lock is released.
    void giveBack(Buffer buffer) {
        std::lock_guard lock(mutex);
        if (idle.size() < keepIdle && buffer.size <= largestKept)
            idle.push_back(std::move(buffer));
    }
};

BandBuffers::BandBuffers(std::size_t keepIdle, std::size_t largestKept)
    : pool_(std::make_shared<Pool>(keepIdle, largestKept)) {}

BandBuffers::~BandBuffers() = default;

BandPixels BandBuffers::take(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    Pool::Buffer buffer;
    {
        std::lock_guard lock(pool_->mutex);
        auto& idle = pool_->idle;
        // First fit, not best fit: a small request may take a much larger buffer.
        const auto fits =
            std::find_if(idle.begin(), idle.end(), [&](const auto& b) { return b.size >= bytes; });
        if (fits != idle.end()) {
            buffer = std::move(*fits);
            idle.erase(fits);
        } else {
            ++pool_->made;
        }
    }
    if (!buffer.bytes) {
        // Rounds up to whole grains, so 40000 bytes become 65536; a size whose rounding would
        // overflow is used as it is.
        buffer.size = bytes > SIZE_MAX - kGrain ? bytes : (bytes + kGrain - 1) / kGrain * kGrain;
        // Not value-initialised: the decoder writes every byte of the rows it hands on.
        buffer.bytes.reset(new std::uint8_t[buffer.size]);
    }
    const std::size_t size = buffer.size;
    // The deleter carries the size because the bare pointer cannot tell it to giveBack.
    return BandPixels(buffer.bytes.release(), [pool = pool_, size](std::uint8_t* data) {
        pool->giveBack({std::unique_ptr<std::uint8_t[]>(data), size});
    });
}

std::size_t BandBuffers::idle() const {
    std::lock_guard lock(pool_->mutex);
    return pool_->idle.size();
}

std::size_t BandBuffers::made() const {
    std::lock_guard lock(pool_->mutex);
    return pool_->made;
}

}  // namespace platform
