/*
 * Checks a pool that lends byte buffers as owning pointers and takes them back when those pointers
 * are reset. take() hands out a waiting buffer that fits or makes a new one, and made() and idle()
 * tell which happened. The constructor's two numbers bound how many buffers wait and how large a
 * waiting one may be.
 */
#include "platform/runtime/BandBuffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using platform::BandBuffers;
using platform::BandPixels;

TEST(BandBuffers, ABufferComesBackForTheNextBandThatFitsIt) {
    BandBuffers buffers(2, 1000000);
    BandPixels first = buffers.take(100000);
    ASSERT_TRUE(first);
    std::memset(first.get(), 0xAB, 100000);
    std::uint8_t* const at = first.get();
    first.reset();
    EXPECT_EQ(buffers.idle(), 1u);

    struct Case {
        const char* what;
        std::size_t bytes;
        bool reused;
    } cases[] = {
        {"the same size", 100000, true},
        {"a little smaller", 99000, true},
        {"larger than any waiting", 400000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t made = buffers.made();
        // The band goes back at the end of each pass, so the 100000-byte buffer is waiting again
        // for the next case.
        BandPixels band = buffers.take(c.bytes);
        ASSERT_TRUE(band);
        EXPECT_EQ(band.get() == at, c.reused);
        EXPECT_EQ(buffers.made(), made + (c.reused ? 0 : 1));
        std::memset(band.get(), 1, c.bytes);  // every byte asked for is there
    }
    EXPECT_EQ(buffers.take(0), nullptr);
}

TEST(BandBuffers, OnlyAFewBuffersNoneTooLargeWaitForReuse) {
    BandBuffers buffers(2, 300000);
    {
        std::vector<BandPixels> held;
        for (int i = 0; i < 4; ++i) held.push_back(buffers.take(200000));
        held.push_back(buffers.take(600000));  // a whole interlaced picture, say
        EXPECT_EQ(buffers.made(), 5u);
        EXPECT_EQ(buffers.idle(), 0u);
    }
    // Four of the five returned buffers are within 300000 bytes, but two is the most that may
    // wait.
    EXPECT_EQ(buffers.idle(), 2u) << "the rest are freed, the large one too";
    BandPixels again = buffers.take(600000);
    EXPECT_EQ(buffers.made(), 6u) << "no large buffer was kept";
}

TEST(BandBuffers, BuffersTakenAndGivenBackOnOtherThreadsOutliveTheirPool) {
    std::vector<BandPixels> kept;
    {
        BandBuffers buffers(4, 1 << 20);
        std::vector<std::thread> workers;
        std::vector<std::vector<BandPixels>> taken(4);
        for (int t = 0; t < 4; ++t)
            workers.emplace_back([&, t] {
                for (int i = 0; i < 50; ++i) {
                    BandPixels band = buffers.take(4096 + 64 * i);
                    band[0] = static_cast<std::uint8_t>(t);
                    // Passes 0, 10, 20, 30 and 40 keep their band, so four threads leave 20. Each
                    // thread appends to its own list, which needs no lock.
                    if (i % 10 == 0)
                        taken[t].push_back(std::move(band));
                }
            });
        for (auto& w : workers) w.join();
        for (auto& list : taken)
            for (auto& band : list) kept.push_back(std::move(band));
        EXPECT_LE(buffers.idle(), 4u);
    }
    // Given back after the pool's owner went: freed, not lost (the leak checker would say).
    ASSERT_EQ(kept.size(), 20u);
    kept.clear();
}

}  // namespace
