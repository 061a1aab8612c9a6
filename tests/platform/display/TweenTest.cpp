/*
 * Checks the easing curves and the Tweener that applies them to display objects frame by frame.
 * The curve cases run a real tween by name and compare its values with formulas written out here,
 * so they cover the name lookup as well as the arithmetic. The other tests step a shared fixture
 * by hand, since time passes only through advanceFrame, and look at when values change, when
 * onComplete fires and when a tween leaves the list. Expected values can therefore be worked out
 * from the frame count alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/display/Quad.h"
#include "platform/display/tween/Transitions.h"
#include "platform/display/tween/Tweener.h"

using namespace platform::display;
using namespace platform::display::tween;

namespace {

constexpr double kPi = std::numbers::pi;
// Scales the back curves, which leave the range 0 to 1: easeInBack at 0.1 gives 0.01 * (0.270158 -
// 1.70158), about -0.0143, so x shows -1.43.
constexpr double kS = 1.70158;

// Four arcs of one parabola. As 2.75 squared is 7.5625, the first reaches exactly 1 at t = 1 /
// 2.75, and the later ones dip to 0.75, 0.9375 and 0.984375 between touches of 1.
double bounceOut(double t) {
    if (t < 1 / 2.75)
        return 7.5625 * t * t;
    if (t < 2 / 2.75)
        return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75)
        return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    // At t = 1 this is 7.5625 * (0.125 / 2.75)^2 = 0.015625 above 0.984375, which is 1.
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

struct EaseCase {
    const char* name;
    std::function<double(double)> closedForm;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class EasingTable : public ::testing::TestWithParam<EaseCase> {};

// A tween of x from 0 to 100 over 10 frames shows 100 * f(k / 10) after k frames, and 100 after the last.
TEST_P(EasingTable, TweenValuesMatchTheClosedFormAtChosenFrames) {
    const EaseCase& c = GetParam();
    Tweener tweens;
    auto q = std::make_shared<Quad>(1, 1);
    // Goes by the curve's name, so a name the Tweener did not know would show up as wrong values.
    tweens.to(q, 10, Tweener::Values{{Property::X, 100}}, {.transition = c.name});
    for (int frame = 1; frame <= 10; ++frame) {
        tweens.advanceFrame();
        // The last frame is left out: the tween puts the end value there whatever the curve says.
        if (frame == 1 || frame == 3 || frame == 5 || frame == 8 || frame == 9) {
            EXPECT_NEAR(q->x(), 100 * c.closedForm(frame / 10.0), 1e-3) << c.name << " frame " << frame;
        }
    }
    // Compared exactly, not nearly: the end value must not carry rounding from the curve.
    EXPECT_EQ(q->x(), 100) << c.name << " ends on its end value";
    EXPECT_EQ(tweens.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTable,
    ::testing::Values(
        EaseCase{"linear", [](double t) { return t; }},
        EaseCase{"easeIn", [](double t) { return t * t * t; }},
        EaseCase{"easeOut", [](double t) { return std::pow(t - 1, 3) + 1; }},
        EaseCase{"easeInOut",
                 [](double t) { return t < 0.5 ? 4 * t * t * t : 0.5 * (std::pow(2 * t - 2, 3) + 2); }},
        EaseCase{"easeOutIn",
                 [](double t) {
                     // Both halves meet at 0.5 and are flat there; at 0.25 the first gives 0.5 *
                     // (-0.125 + 1) = 0.4375.
                     return t < 0.5 ? 0.5 * (std::pow(2 * t - 1, 3) + 1) : 0.5 + 0.5 * std::pow(2 * t - 1, 3);
                 }},
        EaseCase{"easeOutQuad", [](double t) { return -t * (t - 2); }},
        EaseCase{"easeInQuart", [](double t) { return std::pow(t, 4); }},
        EaseCase{"easeOutQuint", [](double t) { return std::pow(t - 1, 5) + 1; }},
        EaseCase{"easeOutSine", [](double t) { return std::sin(t * kPi / 2); }},
        EaseCase{"easeInOutSine", [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
        EaseCase{"easeOutCubic", [](double t) { return std::pow(t - 1, 3) + 1; }},
        EaseCase{"easeInOutCubic",
                 [](double t) { return t < 0.5 ? 4 * t * t * t : 0.5 * (std::pow(2 * t - 2, 3) + 2); }},
        EaseCase{"easeInOutQuint",
                 [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 0.5 * (std::pow(2 * t - 2, 5) + 2); }},
        EaseCase{"easeInExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
        EaseCase{"easeOutCirc", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        EaseCase{"easeInBack", [](double t) { return t * t * ((kS + 1) * t - kS); }},
        EaseCase{"easeOutBack", [](double t) { return (t - 1) * (t - 1) * ((kS + 1) * (t - 1) + kS) + 1; }},
        EaseCase{"easeInOutBack",
                 [](double t) {
                     const double s = kS * 1.525;
                     // Doubling t gives each half its own run: frame 8 becomes 1.6, then -0.4
                     // after the shift by 2, and the result is about 1.0926, past the end value.
                     t *= 2;
                     if (t < 1)
                         return 0.5 * t * t * ((s + 1) * t - s);
                     t -= 2;
                     return 0.5 * (t * t * ((s + 1) * t + s) + 2);
                 }},
        EaseCase{"easeOutElastic",
                 [](double t) {
                     // The formula alone would end near 1.0005, because 2^-10 times a sine of one
                     // half is left over at t = 1.
                     return t == 1 ? 1 : std::pow(2, -10 * t) * std::sin((t - 0.075) * 2 * kPi / 0.3) + 1;
                 }},
        EaseCase{"easeInElastic",
                 [](double t) {
                     return t == 1 ? 1
                                   : -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - 0.075) * 2 * kPi / 0.3);
                 }},
        EaseCase{"easeOutBounce", bounceOut},
        EaseCase{"easeInBounce", [](double t) { return 1 - bounceOut(1 - t); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transitions, EveryNameStartsAtZeroAndEndsAtOne) {
    for (const std::string& name : Transitions::names()) {
        const auto f = Transitions::get(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_NEAR(f(0), 0, 1e-9) << name;
        EXPECT_NEAR(f(1), 1, 1e-9) << name;
    }
    // The lookup itself answers an unknown name with null; the linear fallback belongs to the
    // Tweener.
    EXPECT_EQ(Transitions::get("easeSideways"), nullptr);
}

class TweenerTest : public ::testing::Test {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) tweens.advanceFrame();
    }
    Tweener tweens;
    std::shared_ptr<Quad> q = std::make_shared<Quad>(10, 10);
};

TEST_F(TweenerTest, DelayWaitsAndTheStartIsTakenWhenTheTweenBegins) {
    q->setX(10);
    int completed = 0;
    // Three frames of waiting and four of movement make the seventh frame the last.
    tweens.to(q, 4, Tweener::Values{{Property::X, 110}, {Property::Alpha, 0}},
              {.delay = 3, .onComplete = [&] { ++completed; }});
    frames(3);
    EXPECT_FLOAT_EQ(q->x(), 10);
    q->setX(50);  // moved during the delay: the tween starts from here
    frames(1);
    // The first of four steps from the new start: 50 + (110 - 50) / 4 = 65, where a start taken at
    // the call would give 35.
    EXPECT_FLOAT_EQ(q->x(), 65);
    EXPECT_FLOAT_EQ(q->alpha(), 0.75f);
    frames(2);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_FLOAT_EQ(q->x(), 110);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.hasTweens(q.get()));
    // Further frames must not fire the callback again.
    frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenerTest, ZeroFramesCompletesOnTheNextFrame) {
    bool done = false;
    // Starts as true so that only the callback can clear it: the tween has to be off the list
    // before onComplete runs.
    bool stillListed = true;
    tweens.to(q, 0, Tweener::Values{{Property::Alpha, 0}}, {.onComplete = [&] {
                  done = true;
                  stillListed = tweens.hasTweens(q.get());
              }});
    // Even a tween of zero frames changes nothing inside the call to to().
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(q->alpha(), 1);
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(stillListed);
    EXPECT_FLOAT_EQ(q->alpha(), 0);
}

TEST_F(TweenerTest, RepeatRunsAgainFromTheStart) {
    int completed = 0;
    // One repeat means two runs, so onComplete waits for the fourth frame and stays silent at the
    // end of the first run.
    tweens.to(q, 2, Tweener::Values{{Property::Y, 10}}, {.repeat = 1, .onComplete = [&] { ++completed; }});
    const float expected[] = {5, 10, 5, 10};
    for (int i = 0; i < 4; ++i) {
        frames(1);
        EXPECT_FLOAT_EQ(q->y(), expected[i]) << "frame " << i + 1;
        EXPECT_EQ(completed, i == 3 ? 1 : 0);
    }
}

TEST_F(TweenerTest, KillByTargetRemoveAllAndPause) {
    auto other = std::make_shared<Quad>(1, 1);
    int completed = 0;
    tweens.to(q, 10, Tweener::Values{{Property::X, 100}}, {.onComplete = [&] { ++completed; }});
    tweens.to(other, 10, Tweener::Values{{Property::X, 100}}, {.onComplete = [&] { ++completed; }});
    frames(1);
    tweens.removeTweens(q.get());
    frames(1);
    // The killed tween leaves x where its single step of 100 / 10 put it; the other one has made
    // two.
    EXPECT_FLOAT_EQ(q->x(), 10);
    EXPECT_FLOAT_EQ(other->x(), 20);

    tweens.pauseAll();
    // Paused frames are not counted, so the tween resumes at 30 rather than jumping ahead to 60.
    frames(3);
    EXPECT_FLOAT_EQ(other->x(), 20);
    tweens.resumeAll();
    frames(1);
    EXPECT_FLOAT_EQ(other->x(), 30);

    tweens.removeAll();
    frames(20);
    // Removing neither jumps to the end value nor calls onComplete.
    EXPECT_FLOAT_EQ(other->x(), 30);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenerTest, DeadOrDisposedTargetsEndQuietly) {
    int completed = 0;
    auto gone = std::make_shared<Quad>(1, 1);
    tweens.to(gone, 3, Tweener::Values{{Property::X, 100}}, {.onComplete = [&] { ++completed; }});
    tweens.to(q, 3, Tweener::Values{{Property::X, 100}}, {.onComplete = [&] { ++completed; }});
    // The address is taken before the reset and serves purely as a key afterwards; the object
    // behind it is gone.
    const void* goneKey = gone.get();
    gone.reset();
    q->dispose();
    // Over before their next frame: a new object may already live at the dead target's address.
    EXPECT_FALSE(tweens.hasTweens(goneKey));
    EXPECT_FALSE(tweens.hasTweens(q.get()));
    // Both tweens already drop out of the count here, without a frame to clear them away.
    EXPECT_EQ(tweens.count(), 0u);
    frames(5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenerTest, NamedPropertiesAnyValueAndUnknownNames) {
    std::vector<std::string> logged;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { logged.emplace_back(m); });
    // The unknown property is skipped and the unknown curve replaced, each with a log message,
    // while scaleY still goes from 1 to 3.
    tweens.to(q, 2, Tweener::NamedValues{{"scaleY", 3}, {"colour", 1}}, {.transition = "easeSideways"});
    auto owner = std::make_shared<int>(0);
    double volume = 1;
    // Any shared object can own such a tween; here it is merely the handle by which removeTweens
    // finds it.
    tweens.animate(
        owner, 4, [&] { return volume; }, [&](double v) { volume = v; }, 0);
    frames(2);
    EXPECT_FLOAT_EQ(q->scaleY(), 3);  // linear in place of the unknown curve
    // Two of four frames from 1 down to 0.
    EXPECT_DOUBLE_EQ(volume, 0.5);
    EXPECT_EQ(logged.size(), 2u);
    tweens.removeTweens(owner.get());
    frames(2);
    EXPECT_DOUBLE_EQ(volume, 0.5);
}

TEST_F(TweenerTest, TweensMadeDuringAFrameStartOnTheNext) {
    // The callback adds a tween while advanceFrame is still running. It must not be stepped in
    // that same frame, which is why y is still 0 after the first one.
    tweens.to(q, 1, Tweener::Values{{Property::X, 5}}, {.onComplete = [&] {
                  tweens.to(q, 1, Tweener::Values{{Property::Y, 7}});
              }});
    frames(1);
    EXPECT_FLOAT_EQ(q->x(), 5);
    EXPECT_FLOAT_EQ(q->y(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(q->y(), 7);
}

}  // namespace
