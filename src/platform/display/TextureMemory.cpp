#include "platform/display/TextureMemory.h"

#include <SDL.h>

#include <algorithm>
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

// SDL's allocator as it was before ours, and the blocks we mapped. Never destroyed: SDL may free a block
// after static destructors ran.
struct State {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    std::mutex mutex;
    std::unordered_map<const void*, std::size_t> blocks;  // start -> mapped length
};

State& state() {
    static State* s = new State;
    return *s;
}

#ifdef TB_TEXTURE_MEMORY_MAPPED
constexpr std::uintptr_t kAlign = std::uintptr_t{2} << 20;  // a transparent huge page
constexpr std::size_t kSmallPage = 4096;

// A block of `bytes` on a 2 MiB boundary with the huge page hint, or null.
void* mapLarge(std::size_t bytes) {
    const std::size_t length = (bytes + kSmallPage - 1) / kSmallPage * kSmallPage;
    if (length < bytes || length > SIZE_MAX - kAlign)
        return nullptr;
    void* raw = mmap(nullptr, length + kAlign, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (begin + kAlign - 1) & ~(kAlign - 1);
    if (start > begin)
        munmap(raw, start - begin);
    const std::uintptr_t end = begin + length + kAlign;
    if (end > start + length)
        munmap(reinterpret_cast<void*>(start + length), end - (start + length));
    void* block = reinterpret_cast<void*>(start);
    madvise(block, length, MADV_HUGEPAGE);  // a hint: without huge pages the block is mapped as usual
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.blocks.emplace(block, length);
    return block;
}

// The mapped length of one of our blocks, taken out of the list; 0 when `p` is not one.
std::size_t takeBlock(const void* p) {
    if (!p || (reinterpret_cast<std::uintptr_t>(p) & (kAlign - 1)) != 0)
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
    if (!p || (reinterpret_cast<std::uintptr_t>(p) & (kAlign - 1)) != 0)
        return 0;
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto it = s.blocks.find(p);
    return it == s.blocks.end() ? 0 : it->second;
}

void* SDLCALL largeMalloc(std::size_t bytes) {
    if (tScopes > 0 && bytes >= TextureMemory::kLargeBytes) {
        if (void* block = mapLarge(bytes))
            return block;
    }
    return state().malloc(bytes);
}

void* SDLCALL largeCalloc(std::size_t count, std::size_t size) {
    if (tScopes > 0 && size != 0 && count <= SIZE_MAX / size && count * size >= TextureMemory::kLargeBytes) {
        // A fresh mapping reads as zeros already.
        if (void* block = mapLarge(count * size))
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

std::size_t TextureMemory::liveBlocks() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.blocks.size();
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
