/*
 * Runs the main loop, its frame driver, the stage and timers on a clock that moves only when a
 * test advances it, so steps and waits can be checked with exact numbers. The fixture connects a
 * handler to the native, display, animate and render signals and gives the loop a recording event
 * source. Both append to one trace, so a single comparison covers which steps ran and in what
 * order. The driver tests pass in their own sleep function, and whether it advances the clock
 * decides how much time the driver believes has gone by.
 */
#include "platform/runtime/MainLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/NativeStage.h"
#include "platform/runtime/Timer.h"

namespace {

using platform::FrameInfo;

// `trace` is borrowed and must be set before the first frame, since pump() uses it unchecked.
// wait() returns at once and leaves the clock alone, so only the requested lengths are recorded.
struct RecordingSource : platform::EventSource {
    std::vector<std::string>* trace = nullptr;
    std::vector<double> waits;
    void pump(platform::NativeStage&, platform::MainLoop&) override { trace->push_back("events"); }
    void wait(double maxMs) override { waits.push_back(maxMs); }
};

// Member order matters: clock, stage and queue are constructed before the loop that is given them,
// and `connections` is destroyed first, while the trace its handlers write to still exists.
struct LoopFixture : ::testing::Test {
    platform::MainQueue queue;
    platform::ManualClock clock;
    platform::NativeStage stage;
    platform::MainLoop loop{clock, stage, queue};
    std::vector<std::string> trace;
    RecordingSource source;
    std::vector<platform::Connection> connections;

    LoopFixture() {
        source.trace = &trace;
        loop.setEventSource(&source);
        // The first element spells out std::pair so the list's type can be deduced; the other
        // braces then convert to it.
        for (auto [signal, name] : {std::pair{&loop.onNativeFrame, "native"},
                                    {&loop.onDisplayFrame, "display"},
                                    {&loop.onAnimate, "animate"},
                                    {&loop.onRender, "render"}}) {
            // The handler holds its own copy of the name and adds the frame's index, so "render#3"
            // tells both the step and which frame it belonged to.
            connections.push_back(signal->connect([this, name = std::string(name)](const FrameInfo& f) {
                trace.push_back(name + "#" + std::to_string(f.index));
            }));
        }
    }
};

TEST_F(LoopFixture, FrameRunsItsStepsInOrder) {
    queue.post([this] { trace.push_back("queued task"); });
    loop.runFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"queued task", "events", "native#0", "display#0", "animate#0",
                                               "render#0"}));
}

TEST_F(LoopFixture, RateZeroStopsThePulsesAndARestoredRateResumesThem) {
    stage.setFrameRate(30);
    loop.runFrame();
    // 50 ms is more than one frame at 30 per second, so a missing pulse below comes from the rate
    // and not from too little time.
    clock.advance(50);
    stage.setFrameRate(0);
    trace.clear();
    queue.post([this] { trace.push_back("queued task"); });
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"queued task", "events", "events"}))
        << "queue and events still served, no pulse";
    EXPECT_EQ(loop.pulsedFrames(), 1u);

    clock.advance(5000);  // a long pause must not become one huge step
    stage.setFrameRate(60);
    std::vector<double> steps;
    // Connected only after the pause, so `steps` holds just the three frames pulsed at the
    // restored rate.
    auto c = loop.onAnimate.connect([&](const FrameInfo& f) { steps.push_back(f.dtSeconds); });
    loop.runFrame();
    clock.advance(20);
    loop.runFrame();
    loop.runFrame();  // the clock did not move
    ASSERT_EQ(steps.size(), 3u);
    // Over 5 seconds lie behind this frame, yet it gets the nominal 1/60. The next one gets the
    // measured 20 ms, and the last, with no time passed, gets 1/60 again instead of a zero step.
    EXPECT_DOUBLE_EQ(steps[0], 1.0 / 60);
    EXPECT_DOUBLE_EQ(steps[1], 0.020);
    EXPECT_DOUBLE_EQ(steps[2], 1.0 / 60);
    EXPECT_EQ(loop.pulsedFrames(), 4u);
}

TEST_F(LoopFixture, RepaintReachesTheRenderStepOnceAlsoWhilePaused) {
    std::vector<bool> repaints;
    auto c = loop.onRender.connect([&](const FrameInfo& f) { repaints.push_back(f.repaint); });
    loop.runFrame();
    loop.requestRepaint();
    loop.runFrame();
    loop.runFrame();
    // The request marks one frame only: the second carries it and the third is normal again.
    EXPECT_EQ(repaints, (std::vector<bool>{false, true, false}));

    stage.setFrameRate(0);
    trace.clear();
    repaints.clear();
    loop.runFrame();
    loop.requestRepaint();  // exposed or resized while paused
    loop.runFrame();
    loop.runFrame();
    // Frames 0 to 2 have pulsed, so the paused repaint shows the next index, 3, without using it
    // up: the pulsed count stays at 3.
    EXPECT_EQ(trace, (std::vector<std::string>{"events", "events", "render#3", "events"}))
        << "only the render step, only once";
    EXPECT_EQ(repaints, (std::vector<bool>{true}));
    EXPECT_FALSE(loop.repaintRequested());
    EXPECT_EQ(loop.pulsedFrames(), 3u) << "a repaint is not a pulsed frame";
}

TEST(Stage, FrameRateRefusesValuesThatCannotPace) {
    platform::NativeStage stage;
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Setting a good rate first shows that the bad value turns it to 0, rather than being
        // ignored and leaving 24.
        stage.setFrameRate(24);
        stage.setFrameRate(bad);
        EXPECT_EQ(stage.frameRate(), 0) << bad;
    }
}

TEST(Stage, ActivationEventsComeOncePerChange) {
    struct Case {
        std::vector<bool> calls;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{true, true}, ""},  // starts active
        {{false}, "D"},
        {{false, false, false}, "D"},
        {{false, true, true, false, true}, "DADA"},
    };
    // Every case gets a new stage, so each begins active. In the last one the second true changes
    // nothing: false, true, true, false, true gives D, A, nothing, D, A.
    for (const auto& c : cases) {
        platform::NativeStage stage;
        std::string events;
        auto a = stage.onActivate.connect([&] { events += "A"; });
        auto d = stage.onDeactivate.connect([&] { events += "D"; });
        for (bool active : c.calls) stage.setActive(active);
        EXPECT_EQ(events, c.expected);
    }
}

TEST(Stage, ResizeIsAnnouncedOnlyWhenTheSizeChanges) {
    platform::NativeStage stage;
    std::vector<std::pair<int, int>> sizes;
    auto c = stage.onResize.connect([&](int w, int h) { sizes.emplace_back(w, h); });
    stage.setSize(768, 1364);
    stage.setSize(768, 1364);
    stage.setSize(0, 0);  // minimised
    stage.setSize(-5, 10);
    // The repeated 768 by 1364 adds no entry, and a negative side counts as 0, so (-5, 10) arrives
    // as (0, 10).
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{768, 1364}, {0, 0}, {0, 10}}));
}

TEST_F(LoopFixture, DriverPacesAtTheFrameRateAndWaitsOnEventsAtRateZero) {
    std::vector<double> sleeps;
    // This sleep moves the clock by what was asked, so the driver sees the time pass and each gap
    // comes out as 1000 / 50 = 20 ms.
    platform::FrameDriver driver(loop, [&](double ms) {
        sleeps.push_back(ms);
        clock.advance(ms);
    });
    stage.setFrameRate(50);
    EXPECT_EQ(driver.runFor(3), 3u);
    ASSERT_EQ(sleeps.size(), 2u) << "no sleep after the last frame";
    EXPECT_NEAR(sleeps[0], 20, 1e-9);
    EXPECT_NEAR(sleeps[1], 20, 1e-9);

    stage.setFrameRate(0);
    const auto pulsed = loop.pulsedFrames();
    // At rate 0 runFor() still counts the frames it served, though none pulses. Three frames have
    // two gaps, hence two waits on the event source.
    EXPECT_EQ(driver.runFor(3), 3u);
    EXPECT_EQ(loop.pulsedFrames(), pulsed);
    EXPECT_EQ(source.waits, (std::vector<double>{platform::FrameDriver::kWaitSliceMs,
                                                 platform::FrameDriver::kWaitSliceMs}));
    EXPECT_EQ(sleeps.size(), 2u) << "waits go to the event source, not to sleep";
}

TEST_F(LoopFixture, WhileResultsAreOwedTheDriverHandlesThemAsTheyArriveNotAtTheNextFrame) {
    std::vector<double> sleeps;
    // Unlike the other driver tests, this sleep leaves the clock still, so the whole 1000 ms of
    // the frame remain to be slept after the result is handled.
    platform::FrameDriver driver(loop, [&](double ms) { sleeps.push_back(ms); });
    stage.setFrameRate(1);  // a second between frames: the worker's post comes well inside it
    std::thread worker;
    std::uint64_t handledAfter = 0;
    auto c = loop.onRender.connect([&](const FrameInfo& f) {
        // Only frame 0 starts the worker: assigning to a std::thread that is still joinable ends
        // the process.
        if (f.index != 0)
            return;
        // Announced before the thread starts, so the driver already knows a result is owed when it
        // comes to wait after this frame.
        queue.expect();
        worker = std::thread([&] { queue.postExpected([&] { handledAfter = loop.pulsedFrames(); }); });
    });
    EXPECT_EQ(driver.runFor(2), 2u);
    // Joined before the ASSERT below, which returns on failure; destroying a joinable thread would
    // end the process.
    worker.join();
    EXPECT_EQ(handledAfter, 1u) << "handled between the first frame and the second";
    // The rest of the frame's time (the clock is the test's: none passed) is slept as usual.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 1000, 1e-9);
}

TEST_F(LoopFixture, APresentThatWaitsForTheRefreshPacesTheFramesAndOneThatDoesNotIsSlept) {
    struct Case {
        const char* what;
        double presentMs;  // how long the render step's present holds the frame
        double refreshHz;
        std::size_t sleeps;  // after 4 frames (none after the last)
    };
    // A frame at 60 per second lasts about 16.7 ms. A present of 5 ms leaves about 11.7 and one of
    // 6.9 ms about 9.7, so those cases sleep in all three gaps.
    const Case cases[] = {
        {"vsync at the frame rate: the present paces", 1000.0 / 60, 60, 1},
        {"vsync offered but the present does not wait", 0, 60, 3},
        {"no vsync", 5, 0, 3},
        {"a refresh far above the frame rate: the sleep paces", 1000.0 / 144, 144, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> sleeps;
        platform::FrameDriver driver(loop, [&](double ms) {
            sleeps.push_back(ms);
            clock.advance(ms);
        });
        driver.setPresentWaitsForRefresh(c.refreshHz);
        stage.setFrameRate(60);
        // The count of sleeps relies on this connection ending with its pass; otherwise the holds
        // of earlier cases would add up and fill the frame.
        auto present = loop.onRender.connect([&](const FrameInfo&) { clock.advance(c.presentMs); });
        // The loop is shared by the cases, so pulses are counted as a difference from here.
        const auto pulsed = loop.pulsedFrames();
        EXPECT_EQ(driver.runFor(4), 4u);
        EXPECT_EQ(loop.pulsedFrames() - pulsed, 4u) << "every frame pulses";
        EXPECT_EQ(sleeps.size(), c.sleeps);
    }
}

TEST_F(LoopFixture, QuitStopsTheDriverWithTheFirstRequestedCode) {
    platform::FrameDriver driver(loop, [&](double ms) { clock.advance(ms); });
    auto c = loop.onAnimate.connect([&](const FrameInfo& f) {
        if (f.index == 2) {
            // The first code wins, so the later 0 does not replace 3. Frame 2 is still counted,
            // which makes three frames out of ten, and run() afterwards returns 3 without another
            // pulse.
            loop.requestQuit(3);
            loop.requestQuit(0);
        }
    });
    EXPECT_EQ(driver.runFor(10), 3u);
    EXPECT_EQ(driver.run(), 3);
    EXPECT_EQ(loop.pulsedFrames(), 3u);
}

TEST(Timer, TicksOnTheClockAndCompletesAfterItsRepeatCount) {
    platform::ManualClock clock;
    platform::Timer timer(clock, 100, 4);
    std::string events;
    auto t = timer.onTick.connect([&] { events += "t" + std::to_string(timer.currentCount()); });
    auto c = timer.onComplete.connect([&] { events += "C"; });
    timer.start();
    // The dot closes each update, so its place shows which step ticked. The clock reads 99, 100,
    // 150, 200, 550, 650 and 750: ticks come at 100, 200, 550 and 650, and completion follows the
    // fourth within the same update.
    for (double step : {99.0, 1.0, 50.0, 50.0, 350.0, 100.0, 100.0}) {
        clock.advance(step);
        timer.update();
        events += ".";
    }
    // A long step gives one tick, not a burst; after the fourth tick the timer stops.
    EXPECT_EQ(events, ".t1..t2.t3.t4C..");
    EXPECT_FALSE(timer.running());
}

TEST(Timer, LoopUpdatesLiveTimersEvenAtRateZeroAndForgetsDeadOnes) {
    platform::MainQueue queue;
    platform::ManualClock clock;
    platform::NativeStage stage;
    platform::MainLoop loop(clock, stage, queue);
    // With a repeat count of 0 the timer is still ticking after three intervals.
    auto timer = std::make_shared<platform::Timer>(clock, 10, 0);
    int ticks = 0;
    auto c = timer->onTick.connect([&] { ++ticks; });
    loop.addTimer(timer);
    timer->start();
    stage.setFrameRate(0);
    for (int i = 0; i < 3; ++i) {
        clock.advance(10);
        loop.runFrame();
    }
    EXPECT_EQ(ticks, 3);
    std::weak_ptr<platform::Timer> weak = timer;
    timer.reset();
    // The test held the only owning pointer, which shows that addTimer() does not keep a timer
    // alive: whoever creates one must hold it for as long as it should tick.
    EXPECT_TRUE(weak.expired());
    clock.advance(10);
    loop.runFrame();  // must not touch the destroyed timer
    EXPECT_EQ(ticks, 3);
}

}  // namespace
