#include "platform/display/TextureMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "DisplayTestSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"

using platform::display::Image;
using platform::display::Renderer;
using platform::display::SoftwareSurface;
using platform::display::Stage;
using platform::display::Texture;
using platform::display::TextureMemory;

namespace {

constexpr std::size_t kLarge = TextureMemory::kLargeBytes;

#if defined(__linux__)
// Which of SDL's allocations become blocks of their own, and that each goes back when SDL frees it.
TEST(TextureMemory, OnlyLargeAllocationsInsideAScopeOnItsThreadAreMappedApart) {
    const std::size_t before = TextureMemory::liveBlocks();
    struct Case {
        const char* what;
        std::size_t bytes;
        bool scoped;
        bool mappedApart;
    } cases[] = {
        {"large, inside a scope", kLarge, true, true},
        {"large, outside a scope", kLarge, false, false},
        {"small, inside a scope", kLarge - 1, true, false},
        {"a page's size, inside a scope", 1920u * 2048u * 4u + 100u, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* p = nullptr;
        if (c.scoped) {
            const TextureMemory::Scope scope;
            p = SDL_malloc(c.bytes);
        } else {
            p = SDL_malloc(c.bytes);
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(TextureMemory::isLargeBlock(p), c.mappedApart);
        // Every byte is there to be written.
        std::memset(p, 0x5A, c.bytes);
        EXPECT_EQ(static_cast<unsigned char*>(p)[c.bytes - 1], 0x5A);
        SDL_free(p);
        EXPECT_EQ(TextureMemory::liveBlocks(), before) << "freed blocks go back";
    }

    // A scope on one thread leaves another thread's allocations alone.
    const TextureMemory::Scope scope;
    void* other = nullptr;
    std::thread([&] { other = SDL_malloc(kLarge); }).join();
    EXPECT_FALSE(TextureMemory::isLargeBlock(other));
    SDL_free(other);
}

TEST(TextureMemory, CallocReadsZeroAndReallocKeepsTheBytes) {
    const std::size_t before = TextureMemory::liveBlocks();
    const TextureMemory::Scope scope;
    auto* zeros = static_cast<unsigned char*>(SDL_calloc(kLarge / 16, 16));
    ASSERT_TRUE(TextureMemory::isLargeBlock(zeros));
    EXPECT_EQ(zeros[0], 0);
    EXPECT_EQ(zeros[kLarge / 2], 0);
    EXPECT_EQ(zeros[kLarge - 1], 0);
    SDL_free(zeros);

    auto* block = static_cast<unsigned char*>(SDL_malloc(kLarge));
    ASSERT_TRUE(TextureMemory::isLargeBlock(block));
    for (std::size_t i = 0; i < kLarge; i += 4096) block[i] = static_cast<unsigned char>(i >> 12);
    EXPECT_EQ(SDL_realloc(block, kLarge / 2), block) << "shrinking keeps the block";
    auto* grown = static_cast<unsigned char*>(SDL_realloc(block, 3 * kLarge));
    ASSERT_NE(grown, nullptr);
    for (std::size_t i = 0; i < kLarge; i += 4096)
        ASSERT_EQ(grown[i], static_cast<unsigned char>(i >> 12)) << "at " << i;
    grown[3 * kLarge - 1] = 1;
    SDL_free(grown);
    EXPECT_EQ(TextureMemory::liveBlocks(), before);

    // Memory SDL had before the scope is freed as before.
    void* small = SDL_malloc(64);
    auto* resized = static_cast<unsigned char*>(SDL_realloc(small, 2 * kLarge));
    ASSERT_NE(resized, nullptr);
    EXPECT_FALSE(TextureMemory::isLargeBlock(resized));
    SDL_free(resized);
}

// A page texture of the software renderer lives in a block of its own, draws its pixels from it and gives
// it back with the page.
TEST(TextureMemory, APageTextureHoldsItsBlockUntilThePageGoes) {
    SoftwareSurface surface(64, 64);
    Renderer renderer(surface.renderer());
    auto stage = std::make_shared<Stage>(64, 64);
    stage->setWindowSize(64, 64);
    const std::size_t before = TextureMemory::liveBlocks();
    Renderer::setPageTarget(&renderer);
    auto page = display_test::solidTexture(600, 600, 0xFF0000FF);  // 1.4 MB of pixels
    auto small = display_test::solidTexture(8, 8, 0x0000FFFF);
    Renderer::setPageTarget(nullptr);
    EXPECT_EQ(TextureMemory::liveBlocks(), before + 1) << "the large page only";

    auto image = std::make_shared<Image>(page);
    stage->addChild(image);
    ASSERT_TRUE(stage->render(renderer));
    const std::uint32_t drawn = surface.pixel(32, 32);
    EXPECT_EQ(display_test::red(drawn), 255);
    EXPECT_EQ(display_test::green(drawn), 0);

    stage->removeChild(image.get());
    image.reset();
    page.reset();
    EXPECT_EQ(TextureMemory::liveBlocks(), before);
}

// Reserving follows the page target: on for a software renderer, off without one.
class TextureReservation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(surface.valid());
        Renderer::setPageTarget(&renderer);
        ASSERT_TRUE(TextureMemory::reserving());
    }
    void TearDown() override {
        Renderer::setPageTarget(nullptr);
        EXPECT_FALSE(TextureMemory::reserving());
        EXPECT_EQ(TextureMemory::readyBlocks(), 0u) << "no reserved block is left behind";
    }
    SoftwareSurface surface{64, 64};
    Renderer renderer{surface.renderer()};
};

// A block reserved on another thread goes to the allocation it was made for, and only to one that fits.
TEST_F(TextureReservation, AReservedBlockGoesToTheAllocationItFitsAndIsUnmappedWhenUntaken) {
    const std::size_t pixels = 3 * kLarge;
    std::shared_ptr<TextureMemory::Reservation> reserved;
    std::thread([&] { reserved = TextureMemory::reserve(pixels); }).join();
    ASSERT_TRUE(reserved);
    EXPECT_EQ(TextureMemory::readyBlocks(), 1u);
    const std::size_t live = TextureMemory::liveBlocks();
    {
        const TextureMemory::Scope scope;
        void* unfit = SDL_malloc(pixels + 2 * kLarge);  // larger than the block
        void* far = SDL_malloc(kLarge);                 // far smaller than it
        EXPECT_EQ(TextureMemory::readyBlocks(), 1u) << "neither fits the reserved block";
        SDL_free(unfit);
        SDL_free(far);
        auto* taken = static_cast<unsigned char*>(SDL_calloc(1, pixels + 100));
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(TextureMemory::readyBlocks(), 0u);
        EXPECT_EQ(TextureMemory::liveBlocks(), live + 1);
        EXPECT_EQ(taken[0], 0);
        EXPECT_EQ(taken[pixels + 99], 0) << "a reserved block reads as zeros";
        reserved.reset();  // the block is the allocation's now
        std::memset(taken, 7, pixels + 100);
        SDL_free(taken);
    }
    EXPECT_EQ(TextureMemory::liveBlocks(), live);

    // Untaken, it goes when its reservation goes; nothing is reserved below the large size.
    reserved = TextureMemory::reserve(pixels);
    ASSERT_TRUE(reserved);
    reserved.reset();
    EXPECT_EQ(TextureMemory::readyBlocks(), 0u);
    EXPECT_EQ(TextureMemory::reserve(kLarge - 1), nullptr);
}

// A page filled in bands into the texture whose memory was made ready where it decoded: the block is the
// texture's, and the page draws its pixels.
TEST_F(TextureReservation, APageMadeReadyOffTheMainThreadTakesItsBlockAndDrawsItsPixels) {
    constexpr int kSide = 600;
    Texture::PageRows rows;
    std::shared_ptr<void> ready;
    std::thread([&] { ready = rows.prepare(kSide, kSide); }).join();
    ASSERT_TRUE(ready);
    const std::size_t live = TextureMemory::liveBlocks();
    ASSERT_TRUE(rows.begin(kSide, kSide));
    ready.reset();
    EXPECT_EQ(TextureMemory::readyBlocks(), 0u) << "the texture took the block";
    EXPECT_EQ(TextureMemory::liveBlocks(), live + 1);
    const platform::Bitmap band = display_test::solidImage(kSide, kSide / 2, 0x0000FFFF);
    rows.rows(0, kSide / 2, band.rgba.data());
    rows.rows(kSide / 2, kSide / 2, band.rgba.data());
    auto page = rows.texture();
    ASSERT_TRUE(page);

    auto stage = std::make_shared<Stage>(64, 64);
    stage->setWindowSize(64, 64);
    auto image = std::make_shared<Image>(page);
    image->setScale(64.f / kSide);
    stage->addChild(image);
    ASSERT_TRUE(stage->render(renderer));
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{32, 32}, std::pair{61, 61}}) {
        const std::uint32_t drawn = surface.pixel(x, y);
        EXPECT_EQ(display_test::blue(drawn), 255) << x << "," << y;
        EXPECT_EQ(display_test::red(drawn), 0) << x << "," << y;
    }
    stage->removeChild(image.get());
}
#endif

}  // namespace
