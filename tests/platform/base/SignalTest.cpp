/*
 * Checks how a signal treats listeners that are connected or disconnected during an emit, and how
 * a connection's lifetime decides whether its listener stays.
 */
#include "platform/base/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(Signal, EmitWalksTheListenersAsTheyStoodWhenItBegan) {
    platform::Signal<int> signal;
    std::vector<int> calls;
    std::optional<platform::Connection> late;
    platform::Connection second;
    auto first = signal.connect([&](int v) {
        // Each call is logged as value times ten plus the listener's number, so 11 is listener 1
        // receiving 1.
        calls.push_back(v * 10 + 1);
        late = signal.connect([&](int w) { calls.push_back(w * 10 + 3); });
        second.disconnect();
    });
    second = signal.connect([&](int v) { calls.push_back(v * 10 + 2); });
    signal.emit(1);
    EXPECT_EQ(calls, std::vector<int>{11});  // the new one is not reached, the removed one is skipped
    calls.clear();
    // Destroying a connection disconnects its listener, just as disconnect() does.
    late.reset();
    first.disconnect();
    signal.emit(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(signal.size(), 0u);
}

TEST(Signal, ReleasedConnectionKeepsListening) {
    platform::Signal<> signal;
    int count = 0;
    {
        auto c = signal.connect([&] { ++count; });
        // Without this the listener would go with `c` at the end of the block.
        c.release();
    }
    signal.emit();
    EXPECT_EQ(count, 1);
}

}  // namespace
