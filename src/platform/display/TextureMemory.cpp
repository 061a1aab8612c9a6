#include "platform/display/TextureMemory.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TB_TEXTURE_MEMORY_MAPPED 1
#endif

namespace platform::display {

namespace {

thread_local int tScopes = 0;
std::atomic<bool> gReserving{false};

// SDL's allocator as it was before ours, the blocks handed to SDL and the blocks made ready. Never
// destroyed: SDL may free a block after static destructors ran.
struct State {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    std::mutex mutex;
    std::unordered_map<const void*, std::size_t> blocks;  // start -> mapped length
    std::unordered_map<void*, std::size_t> ready;         // start -> mapped length
};

State& state() {
    static State* s = new State;
    return *s;
}

}  // namespace

class TextureMemory::Reservation {
  public:
    Reservation(void* block, std::size_t length) : block_(block), length_(length) {}
    ~Reservation();
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

  private:
    void* block_;
    std::size_t length_;
};

namespace {

#ifdef TB_TEXTURE_MEMORY_MAPPED
constexpr std::size_t kSmallPage = 4096;
// A ready block is taken by an allocation at most this much smaller than it (SDL asks for the pixels and
// a few bytes to align them; a block far larger than what is asked for is kept for its own texture).
constexpr std::size_t kReadySlack = 64u * 1024u;

std::size_t lengthFor(std::size_t bytes) {
    return (bytes + kSmallPage - 1) / kSmallPage * kSmallPage;
}

// A block of `length` bytes (a multiple of 4 KiB) mapped on its own, or null. No hint for huge pages:
// where the kernel has to compact memory to find them, a fault waits for it (measured: with the page
// cache filling the machine's memory the start-up took 548 ms with the hint and 443 ms without).
void* mapBlock(std::size_t length) {
    if (length == 0)
        return nullptr;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// Faults the block in, as writing it would (a fresh mapping reads as zeros and stays so).
void populate(void* block, std::size_t length) {
#ifdef MADV_POPULATE_WRITE
    if (madvise(block, length, MADV_POPULATE_WRITE) == 0)
        return;
#endif
    auto* bytes = static_cast<volatile std::uint8_t*>(block);
    for (std::size_t at = 0; at < length; at += kSmallPage) bytes[at] = 0;
}

// A block for an allocation of `bytes` in a scope: a ready one that fits, else a fresh one; null when
// none can be mapped.
void* largeBlock(std::size_t bytes) {
    const std::size_t length = lengthFor(bytes);
    if (length < bytes)
        return nullptr;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        for (auto it = s.ready.begin(); it != s.ready.end(); ++it) {
            if (it->second >= bytes && it->second - bytes <= kReadySlack) {
                void* block = it->first;
                s.blocks.emplace(block, it->second);
                s.ready.erase(it);
                return block;
            }
        }
    }
    void* block = mapBlock(length);
    if (block) {
        std::lock_guard lock(s.mutex);
        s.blocks.emplace(block, length);
    }
    return block;
}

// Blocks start on a page; what SDL's allocator gives seldom does.
bool mayBeBlock(const void* p) {
    return p && (reinterpret_cast<std::uintptr_t>(p) & (kSmallPage - 1)) == 0;
}

// The mapped length of one of the blocks handed to SDL, taken out of the list; 0 when `p` is not one.
std::size_t takeBlock(const void* p) {
    if (!mayBeBlock(p))
        return 0;
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto it = s.blocks.find(p);
    if (it == s.blocks.end())
        return 0;
    const std::size_t length = it->second;
    s.blocks.erase(it);
    return length;
}

std::size_t blockLength(const void* p) {
    if (!mayBeBlock(p))
        return 0;
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto it = s.blocks.find(p);
    return it == s.blocks.end() ? 0 : it->second;
}

void* SDLCALL largeMalloc(std::size_t bytes) {
    if (tScopes > 0 && bytes >= TextureMemory::kLargeBytes) {
        if (void* block = largeBlock(bytes))
            return block;
    }
    return state().malloc(bytes);
}

void* SDLCALL largeCalloc(std::size_t count, std::size_t size) {
    if (tScopes > 0 && size != 0 && count <= SIZE_MAX / size && count * size >= TextureMemory::kLargeBytes) {
        // Fresh and ready blocks alike read as zeros: nothing has written to them.
        if (void* block = largeBlock(count * size))
            return block;
    }
    return state().calloc(count, size);
}

void* SDLCALL largeRealloc(void* p, std::size_t bytes) {
    const std::size_t length = blockLength(p);
    if (length == 0)
        return p ? state().realloc(p, bytes) : largeMalloc(bytes);
    if (bytes <= length && bytes > 0)
        return p;
    void* moved = largeMalloc(bytes > 0 ? bytes : 1);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::min(length, bytes));
    munmap(p, takeBlock(p));
    return moved;
}

void SDLCALL largeFree(void* p) {
    if (const std::size_t length = takeBlock(p)) {
        munmap(p, length);
        return;
    }
    state().free(p);
}

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        State& s = state();
        SDL_GetMemoryFunctions(&s.malloc, &s.calloc, &s.realloc, &s.free);
        SDL_SetMemoryFunctions(largeMalloc, largeCalloc, largeRealloc, largeFree);
    });
}
#else
void install() {}
#endif

}  // namespace

TextureMemory::Scope::Scope() {
    install();
    ++tScopes;
}

TextureMemory::Scope::~Scope() {
    --tScopes;
}

TextureMemory::Reservation::~Reservation() {
#ifdef TB_TEXTURE_MEMORY_MAPPED
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.ready.erase(block_) == 0)
            return;  // taken by its texture
    }
    munmap(block_, length_);
#else
    (void)block_;
    (void)length_;
#endif
}

std::shared_ptr<TextureMemory::Reservation> TextureMemory::reserve(std::size_t bytes) {
#ifdef TB_TEXTURE_MEMORY_MAPPED
    if (!gReserving.load(std::memory_order_relaxed) || bytes < kLargeBytes || bytes > SIZE_MAX / 2)
        return nullptr;
    // Room for what SDL adds to align the pixels, within the slack it is matched with.
    const std::size_t length = lengthFor(bytes + kSmallPage);
    void* block = mapBlock(length);
    if (!block)
        return nullptr;
    populate(block, length);
    install();
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.ready.emplace(block, length);
    }
    return std::make_shared<Reservation>(block, length);
#else
    (void)bytes;
    return nullptr;
#endif
}

void TextureMemory::setReserving(bool on) {
    gReserving.store(on, std::memory_order_relaxed);
}

bool TextureMemory::reserving() {
    return gReserving.load(std::memory_order_relaxed);
}

std::size_t TextureMemory::liveBlocks() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.blocks.size();
}

std::size_t TextureMemory::readyBlocks() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.ready.size();
}

bool TextureMemory::isLargeBlock(const void* p) {
#ifdef TB_TEXTURE_MEMORY_MAPPED
    return blockLength(p) != 0;
#else
    (void)p;
    return false;
#endif
}

}  // namespace platform::display
