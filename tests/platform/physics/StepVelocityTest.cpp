#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "platform/physics/DistanceJoint.h"

namespace {

using namespace physics_test;

// A change given for the next step moves a body as the same change given as a steady force through the step
// (which wakes what it acts on): compared over a second, tick by tick, in two spaces that differ only in how
// the change is given.
struct Mover {
    const char* name;
    int substeps;
    Vec2 change;  // given every tick
    std::function<void(Space&, Body&)> setUp;
};

class StepVelocityMoves : public ::testing::TestWithParam<Mover> {};

TEST_P(StepVelocityMoves, AsASteadyForceThroughTheStep) {
    const Mover& m = GetParam();
    auto scene = [&m](Space& space) {
        auto body = makeBody(BodyType::Dynamic, centredBox(10, 10), {100, 100});
        space.setSleepTime(0.5);
        space.add(body);
        m.setUp(space, *body);
        return body;
    };
    Space forcedSpace, givenSpace;
    auto forced = scene(forcedSpace), given = scene(givenSpace);
    // The same sums in another order: apart by rounding only.
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; };
    for (int tick = 0; tick < 60; ++tick) {
        forced->applyForce(m.change * (forced->mass() / kTick));
        ASSERT_TRUE(given->addStepVelocity(m.change));
        forcedSpace.step(kTick, m.substeps);
        givenSpace.step(kTick, m.substeps);
        ASSERT_TRUE(near(given->position(), forced->position())) << "tick " << tick;
        ASSERT_TRUE(near(given->velocity(), forced->velocity())) << "tick " << tick;
    }
    EXPECT_GT(std::abs(given->position().x - 100) + std::abs(given->position().y - 100), 5.0) << "it moved";
}

INSTANTIATE_TEST_SUITE_P(Bodies, StepVelocityMoves,
                         ::testing::Values(Mover{"rising", 2, {0, -20}, [](Space&, Body&) {}},
                                           Mover{"one_substep", 1, {3, -20}, [](Space&, Body&) {}},
                                           Mover{"weightless_and_damped",
                                                 3,
                                                 {0, -20},
                                                 [](Space&, Body& b) {
                                                     b.setGravityEnabled(false);
                                                     b.setVelocityKeptPerSecond(0.5);
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepVelocity, ASweptBodyStopsAtTheWallItsChangeDrivesItInto) {
    Space space;
    auto body = makeBody(BodyType::Dynamic, centredBox(10, 10), {100, 100});
    body->setGravityEnabled(false);
    space.add(body);
    space.add(makeBody(BodyType::Static, Shape::box(2, 200), {130, 0}));
    for (int tick = 0; tick < 10; ++tick) {
        body->addStepVelocity({3000, 0});
        space.step(kTick, 2);
    }
    EXPECT_LT(body->position().x, 130.0) << "kept in front of the wall";
}

// A 10 x 10 body pulled up by 20 units a second every tick (more than gravity takes off), tied to the world
// body 60 units below it by a line it keeps taut; sleep after half a second of rest.
struct Tethered {
    Space space;
    std::shared_ptr<Body> balloon = makeBody(BodyType::Dynamic, centredBox(10, 10), {100, 40});
    std::shared_ptr<DistanceJoint> tie =
        DistanceJoint::create(space.worldBody(), balloon, {100, 100}, {}, 0, 60);

    Tethered() {
        space.setSleepTime(0.5);
        space.setIdleSpeed(1);
        space.add(balloon);
        space.add(tie);
    }
    void tick() {
        balloon->addStepVelocity({0, -20});
        space.step(kTick, 2);
    }
    // Ticks until the balloon sleeps; false if it is still awake after five seconds.
    bool settle() {
        for (int i = 0; i < 300 && !balloon->asleep(); ++i) {
            tick();
        }
        return balloon->asleep();
    }
};

TEST(StepVelocity, ABodyPulledAgainstItsTieFallsAsleepAndStaysWhereItHangs) {
    Tethered scene;
    ASSERT_TRUE(scene.settle());
    EXPECT_NEAR(scene.balloon->position().x, 100.0, 0.01);
    EXPECT_NEAR(scene.balloon->position().y, 40.0, 0.5);
    EXPECT_FALSE(scene.space.hasAwakeActingJoints());
    const Vec2 at = scene.balloon->position();
    for (int i = 0; i < 120; ++i) {
        scene.tick();
        ASSERT_TRUE(scene.balloon->asleep()) << "tick " << i;
    }
    EXPECT_EQ(scene.balloon->position(), at);
    EXPECT_EQ(scene.balloon->velocity(), (Vec2{0, 0}));
}

// Woken, the sleeping balloon takes the pull again, one tick's worth at a time: what it was given while it
// slept is not saved up.
TEST(StepVelocity, ASleepingPulledBodyRisesAgainOnceWoken) {
    {
        Tethered scene;
        ASSERT_TRUE(scene.settle());
        const double y = scene.balloon->position().y;
        scene.space.remove(scene.tie);
        scene.tick();
        EXPECT_FALSE(scene.balloon->asleep());
        EXPECT_NEAR(scene.balloon->velocity().y, -20 + 500 * kTick, 1e-6)
            << "one tick's pull, not a second's";
        for (int i = 0; i < 30; ++i) {
            scene.tick();
        }
        EXPECT_LT(scene.balloon->position().y, y - 50) << "cut loose, it rises";
    }
    {
        Tethered scene;
        ASSERT_TRUE(scene.settle());
        const double y = scene.balloon->position().y;
        auto stone = makeBody(BodyType::Dynamic, Shape::circle(5), {100, -40});
        scene.space.add(stone);
        double lowest = y, backUp = HUGE_VAL;
        for (int i = 0; i < 150; ++i) {
            scene.tick();
            const double now = scene.balloon->position().y;
            if (now > lowest) {
                lowest = now;
                backUp = HUGE_VAL;
            }
            backUp = std::min(backUp, now);
        }
        EXPECT_GT(lowest, y + 20) << "the stone pushed it down";
        EXPECT_LT(backUp, y + 1) << "and it rose back to where it hangs";
    }
}

TEST(StepVelocity, ChangesAddUpUntilTheStepAndOnlyMovableBodiesTakeThem) {
    Space space;
    auto body = makeBody(BodyType::Dynamic, centredBox(10, 10), {0, 0});
    body->setGravityEnabled(false);
    space.add(body);
    EXPECT_TRUE(body->addStepVelocity({10, 0}));
    EXPECT_TRUE(body->addStepVelocity({5, -20}));
    EXPECT_EQ(body->velocity(), (Vec2{0, 0})) << "not before the step";
    space.step(kTick, 2);
    EXPECT_NEAR(body->velocity().x, 15, 1e-9);
    EXPECT_NEAR(body->velocity().y, -20, 1e-9);
    const Vec2 after = body->velocity();
    space.step(kTick, 2);
    EXPECT_EQ(body->velocity(), after) << "given once";

    LogCapture log;
    EXPECT_FALSE(body->addStepVelocity({std::nan(""), 0}));
    EXPECT_FALSE(body->addStepVelocity({0, HUGE_VAL}));
    EXPECT_EQ(log.lines().size(), 2u);

    auto wall = makeBody(BodyType::Static, centredBox(10, 10), {50, 0});
    auto locked = makeBody(BodyType::Dynamic, centredBox(10, 10), {100, 0});
    locked->setMovementLocked(true);
    space.add(wall);
    space.add(locked);
    for (const auto& still : {wall, locked}) {
        EXPECT_TRUE(still->addStepVelocity({0, -20}));
    }
    space.step(kTick, 2);
    EXPECT_EQ(wall->position(), (Vec2{50, 0}));
    EXPECT_EQ(locked->position(), (Vec2{100, 0}));
    EXPECT_EQ(locked->velocity(), (Vec2{0, 0}));

    // A body taken out before the step keeps none of it for a later space.
    body->addStepVelocity({0, 100});
    space.remove(body);
    Space other;
    other.add(body);
    other.step(kTick, 2);
    EXPECT_EQ(body->velocity(), after);
}

}  // namespace
