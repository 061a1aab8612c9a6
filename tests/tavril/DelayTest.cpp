/*
 * Checks on which frame queued callbacks run, using two hand-driven clocks: the fake display
 * layer's pulses and the native frame signal. A test queues callbacks that append a name to a
 * shared list, drives frames, then compares the list, so order and timing are checked together.
 * Display delays advance only once context() has attached the drivers and started the layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "platform/runtime/FrameInfo.h"

namespace {

class Delays : public FrameworkFixture {
  protected:
    // Leaves the layer without drivers, so a test can queue delays before calling context().
    void SetUp() override {
        FrameworkFixture::SetUp();
        addons().setTavril(layer);
    }
    // The first GPU context: the drivers join their pulses and the layer starts.
    void context() {
        addons().attachDelayDrivers(native);
        layer->start();
    }
    // An empty FrameInfo is enough because the delays count emissions, not elapsed time.
    void nativeFrame() { native.emit(platform::FrameInfo{}); }
    static VelmoraGameFrameworkAddons& addons() { return VelmoraGameFrameworkAddons::instance(); }

    std::shared_ptr<FakeDisplayLayer> layer = std::make_shared<FakeDisplayLayer>();
    platform::Signal<const platform::FrameInfo&> native;
    std::vector<std::string> calls;
};

TEST_F(Delays, ZeroActsAsOneAndSameFrameDelaysRunInRegistrationOrder) {
    context();
    struct Case {
        const char* name;
        std::uint32_t frames;
    };
    for (const Case& c : {Case{"A0", 0}, Case{"B1", 1}, Case{"C2", 2}, Case{"D1", 1}, Case{"E3", 3}}) {
        // The name is copied into the callback because c no longer exists when a pulse runs it.
        addons().delay([this, n = std::string(c.name)] { calls.push_back(n); }, c.frames);
    }
    layer->pulse();
    // D1 was queued after C2 but is due a frame earlier, so it runs first; A0 asked for 0 frames
    // and still waits for this pulse.
    EXPECT_EQ(calls, (std::vector<std::string>{"A0", "B1", "D1"}));
    layer->pulse();
    EXPECT_EQ(calls, (std::vector<std::string>{"A0", "B1", "D1", "C2"}));
    layer->pulse();
    EXPECT_EQ(calls.back(), "E3");
    EXPECT_EQ(addons().displayDelays().pending(), 0u);
}

TEST_F(Delays, DelayRegisteredDuringAFrameCountsFromTheNextFrame) {
    context();
    addons().delay([this] {
        calls.push_back("outer");
        addons().delay([this] { calls.push_back("inner"); }, 1);
    });
    layer->pulse();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    layer->pulse();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Delays, DisplayDelaysWaitWhileTheLayerIsStoppedNativeOnesDoNot) {
    addons().delay([this] { calls.push_back("display"); }, 1);
    layer->pulse(3);  // before the first GPU context: no display frames
    EXPECT_TRUE(calls.empty());

    context();
    layer->stop();  // the application went to the background
    addons().delayNative([this] { calls.push_back("native"); }, 2);
    for (int i = 0; i < 2; ++i) {
        layer->pulse();
        nativeFrame();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"native"}));

    layer->start();
    // One pulse is enough: the delay still had its full count of 1, as neither the three early
    // pulses nor the two while stopped reached it.
    layer->pulse();
    EXPECT_EQ(calls, (std::vector<std::string>{"native", "display"}));
}

TEST_F(Delays, GuardedDelayOfADisposedTargetDoesNothing) {
    context();
    auto target = std::make_shared<int>(1);
    // The guard is weak, so the delay does not keep the target alive and the reset below expires
    // it. The skipped delay must still leave the queue, hence the pending check.
    addons().delay([this] { calls.push_back("late"); }, 1, std::weak_ptr<const void>(target));
    addons().delay([this] { calls.push_back("free"); }, 1);
    target.reset();
    layer->pulse();
    EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
    EXPECT_EQ(addons().displayDelays().pending(), 0u);
}

TEST_F(Delays, ThrowingCallDoesNotStayPending) {
    context();
    addons().delay([] { throw std::runtime_error("boom"); });
    addons().delay([this] { calls.push_back("after"); });
    EXPECT_THROW(layer->pulse(), std::runtime_error);
    layer->pulse();  // the thrower is gone; the one behind it still runs
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

TEST_F(Delays, FacadeDelayCountsDisplayFrames) {
    context();
    // Two native frames would satisfy the count of 2 if the facade used that clock.
    VelmoraGameFramework::instance().delay([this] { calls.push_back("f"); }, 2);
    nativeFrame();
    nativeFrame();
    EXPECT_TRUE(calls.empty());
    layer->pulse(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"f"}));
}

}  // namespace
