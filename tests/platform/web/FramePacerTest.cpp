#include "platform/web/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::web::FramePacer;

// Frames run for a run of animation frames at the given times (ms) and stage rate.
int framesRun(const std::vector<double>& times, double rate) {
    FramePacer pacer;
    int run = 0;
    for (double t : times) run += pacer.due(t, rate) ? 1 : 0;
    return run;
}

std::vector<double> display(double hz, int count, double jitterMs = 0) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) times.push_back(i * 1000.0 / hz + ((i % 2) ? jitterMs : -jitterMs));
    return times;
}

TEST(FramePacer, RunsTheStageRateOnTheDisplaysAnimationFrames) {
    struct Case {
        const char* what;
        std::vector<double> times;
        double rate;
        int frames;
    } cases[] = {
        {"60 on a 60 Hz display", display(60, 120), 60, 120},
        {"60 on a jittery 60 Hz display", display(60, 120, 3), 60, 120},
        {"30 on a 60 Hz display", display(60, 120), 30, 60},
        {"60 on a 120 Hz display", display(120, 240), 60, 120},
        {"paused: every 50 ms", display(60, 120), 0, 40},
    };
    for (const auto& c : cases) EXPECT_NEAR(framesRun(c.times, c.rate), c.frames, 1) << c.what;
}

TEST(FramePacer, AStallStartsAgainInsteadOfCatchingUp) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.due(0, 60));
    EXPECT_TRUE(pacer.due(16.7, 60));
    // A hidden tab gets no animation frames for two seconds: one frame, then the normal pace.
    EXPECT_TRUE(pacer.due(2000, 60));
    EXPECT_FALSE(pacer.due(2001, 60));
    EXPECT_TRUE(pacer.due(2016.7, 60));
}

}  // namespace
