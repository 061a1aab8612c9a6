/*
 * Lets bodies come to rest until they sleep, then checks what may wake them and what they report
 * meanwhile. Most tests build a pile of two boxes, step it until both sleep, make one change and
 * look at sleep state, contacts or positions. Sleep is a property of a resting group: waking one
 * box wakes the other. The parameterised suites run one such play over many kinds of change, hold
 * or resting body. Positions of sleepers are compared exactly, because a sleeping body must not
 * drift at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "PhysicsTestSupport.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"

namespace {

using namespace physics_test;

// A static floor from (0, 200) to (400, 220), a 20 x 20 box resting on it, a second box on the first, and a
// static sensor around the foot of the lower box; bodies sleep after half a second of rest.
struct Sleepers {
    Space space;
    std::shared_ptr<Body> floor = makeBody(BodyType::Static, Shape::box(400, 20), {0, 200});
    std::shared_ptr<Body> box = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 180});
    std::shared_ptr<Body> top = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 160});
    // Spans y 190 to 205, so it overlaps both the lower box and the floor. The upper box ends at y
    // 180 and stays clear of it.
    std::shared_ptr<Body> sensor = makeBody(BodyType::Static, Shape::box(30, 15).asSensor(), {95, 190});

    Sleepers() {
        space.setSleepTime(0.5);
        space.add(floor);
        space.add(box);
        space.add(top);
        space.add(sensor);
    }

    // Steps until both boxes sleep; false if they are still awake after five seconds.
    bool settle() {
        for (int tick = 0; tick < 300; ++tick) {
            space.step(kTick, 2);
            if (box->asleep() && top->asleep()) {
                return true;
            }
        }
        return false;
    }
};

TEST(Sleep, RestingBodiesSleepAndKeepReportingTheContactsTheyRestIn) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    const Vec2 at = scene.box->position();
    for (int tick = 0; tick < 60; ++tick) {
        ASSERT_TRUE(scene.space.step(kTick, 2));
        ASSERT_TRUE(scene.box->asleep());
        ASSERT_TRUE(touches(*scene.box, *scene.floor, ContactKind::Collision)) << "tick " << tick;
        ASSERT_TRUE(touches(*scene.box, *scene.sensor, ContactKind::Sensor)) << "tick " << tick;
        ASSERT_TRUE(touches(*scene.box, *scene.top, ContactKind::Collision)) << "tick " << tick;
        ASSERT_TRUE(touches(*scene.top, *scene.box, ContactKind::Collision)) << "tick " << tick;
        // The three are the floor, the sensor and the upper box.
        ASSERT_EQ(scene.box->contacts().size(), 3u) << "each pair once";
        ASSERT_EQ(scene.top->contacts().size(), 1u);
        ASSERT_TRUE(scene.floor->contacts().empty()) << "static bodies keep no list by default";
    }
    EXPECT_EQ(scene.box->position(), at);
}

// A list kept while its body sleeps still loses the pair of a body taken away, and the body taken away
// has no list after the next step.
TEST(Sleep, ASleepingBodysListLosesThePairOfABodyTakenAway) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    // These ticks run with the pile asleep, so the list checked next is one carried over and not
    // one from the last awake step.
    run(scene.space, 5, 2);
    ASSERT_EQ(scene.box->contacts().size(), 3u);
    scene.space.remove(scene.top);
    // One step is enough for both lists to be brought up to date after the removal.
    run(scene.space, 1, 2);
    EXPECT_FALSE(touches(*scene.box, *scene.top, ContactKind::Collision));
    EXPECT_TRUE(touches(*scene.box, *scene.floor, ContactKind::Collision));
    EXPECT_TRUE(touches(*scene.box, *scene.sensor, ContactKind::Sensor));
    EXPECT_EQ(scene.box->contacts().size(), 2u);
    EXPECT_TRUE(scene.top->contacts().empty());
}

TEST(Sleep, StaticListsGetTheContactsOfSleepingBodiesToo) {
    Sleepers scene;
    // Switched on before the pile settles, so the lists have to survive the boxes falling asleep.
    scene.space.setStaticContactLists(true);
    ASSERT_TRUE(scene.settle());
    run(scene.space, 10, 2);
    EXPECT_TRUE(touches(*scene.floor, *scene.box, ContactKind::Collision));
    EXPECT_TRUE(touches(*scene.sensor, *scene.box, ContactKind::Sensor));
    // Only the lower box: the static sensor overlaps the floor as well, but two static bodies make
    // no pair.
    EXPECT_EQ(scene.floor->contacts().size(), 1u);
}

TEST(Sleep, AnAwakeSensorStillFindsASleepingBodyOnce) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    // The circle spans x 118 to 134 and y 172 to 188, so it reaches past the boxes' side at x 120
    // on both sides of their seam at y 180. It stays above the static sensor, which starts at y
    // 190.
    auto probe = makeBody(BodyType::Kinematic, Shape::circle(8).asSensor(), {126, 180});
    scene.space.add(probe);
    run(scene.space, 10, 2);
    EXPECT_TRUE(scene.box->asleep()) << "a sensor overlap does not wake";
    EXPECT_TRUE(touches(*scene.box, *probe, ContactKind::Sensor));
    // The three contacts of the resting pile plus the probe.
    EXPECT_EQ(scene.box->contacts().size(), 4u);
    EXPECT_EQ(probe->contacts().size(), 2u) << "both boxes, each once";
}

// Each change made through the adapter wakes the sleeping pile; the boxes then move again (where the
// change moves anything) or at least leave their sleep.
struct Waker {
    const char* name;
    // Runs once on the sleeping pile, between two steps.
    std::function<void(Sleepers&)> change;
    bool moves;  // whether the lower box leaves its place within a second
};

class SleepWakes : public ::testing::TestWithParam<Waker> {};

TEST_P(SleepWakes, AChangeWakesTheBodiesItConcerns) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    const Vec2 at = scene.box->position(), topAt = scene.top->position();
    GetParam().change(scene);
    // One step gives a change that takes effect only during stepping, such as a new overlap, the
    // chance to wake the pile.
    scene.space.step(kTick, 2);
    EXPECT_FALSE(scene.box->asleep());
    EXPECT_FALSE(scene.top->asleep()) << "the whole resting group wakes";
    if (GetParam().moves) {
        run(scene.space, 60, 2);
        auto moved = [](Vec2 from, Vec2 to) { return std::abs(to.x - from.x) + std::abs(to.y - from.y); };
        // The larger of the two displacements counts, each as the sum of its x and y parts, so the
        // change may show in either box.
        EXPECT_GT(std::max(moved(at, scene.box->position()), moved(topAt, scene.top->position())), 5.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SleepWakes,
    ::testing::Values(
        Waker{"impulse",
              [](Sleepers& s) {
                  // Scaled by the mass, so the box gains 300 units a second whatever it weighs.
                  s.box->applyImpulse({s.box->mass() * 300, 0});
              },
              true},
        Waker{"force",
              [](Sleepers& s) {
                  s.box->applyForce({30000, 0});
              },
              true},
        Waker{"velocity",
              [](Sleepers& s) {
                  s.box->setVelocity({100, 0});
              },
              true},
        Waker{"position",
              [](Sleepers& s) {
                  // Puts the lower box above the upper one, with 40 units of air between them, so
                  // it falls and lands on top.
                  s.box->setPosition({100, 100});
              },
              true},
        Waker{"gravity_off", [](Sleepers& s) { s.top->setGravityEnabled(false); }, false},
        Waker{"floor_removed", [](Sleepers& s) { s.space.remove(s.floor); }, true},
        Waker{"floor_moved",
              [](Sleepers& s) {
                  // The floor drops by 100, leaving the pile without support.
                  s.floor->setPosition({0, 300});
              },
              true},
        Waker{"floor_reshaped", [](Sleepers& s) { s.floor->replaceShapes({Shape::box(40, 20)}); }, true},
        Waker{"floor_turned_dynamic", [](Sleepers& s) { s.floor->setType(BodyType::Dynamic); }, true},
        Waker{"static_block_dropped_on_them",
              [](Sleepers& s) {
                  // The block covers (110, 150) to (130, 170) and so cuts into the upper box,
                  // which has to be pushed out of it.
                  s.space.add(makeBody(BodyType::Static, Shape::box(20, 20), {110, 150}));
              },
              true},
        Waker{"joint_added",
              [](Sleepers& s) {
                  // Ties the box's middle, at (110, 190), to a world point 190 units to its right,
                  // so the joint drags it there.
                  s.space.add(PivotJoint::create(s.box, s.space.worldBody(), {10, 10}, {300, 190}));
              },
              true}),
    [](const auto& info) { return std::string(info.param.name); });

// A hold or a push given every tick without waking: the pile, held or pushed into the floor (harder than
// the idle speed) from its first tick, falls asleep as it would untouched, and asleep it stays where it lies.
// Given through the waking setters, the same hold or push keeps it awake.
struct Holder {
    const char* name;
    // Both are called before every step, with the lower box; they give the same hold and differ
    // only in whether the call wakes.
    std::function<void(Body&)> quiet;
    std::function<void(Body&)> waking;
};

class SleepHolds : public ::testing::TestWithParam<Holder> {};

TEST_P(SleepHolds, AHoldGivenEveryTickWithoutWakingLetsTheBodySleep) {
    const Holder& h = GetParam();
    // Steps for up to five seconds, giving the hold before each step, and stops once both boxes
    // sleep. The result tells whether they do.
    auto play = [](const std::function<void(Body&)>& hold, Sleepers& scene) {
        for (int tick = 0; tick < 300 && !(scene.box->asleep() && scene.top->asleep()); ++tick) {
            hold(*scene.box);
            scene.space.step(kTick, 2);
        }
        return scene.box->asleep() && scene.top->asleep();
    };
    Sleepers quiet;
    ASSERT_TRUE(play(h.quiet, quiet));
    const Vec2 at = quiet.box->position();
    for (int tick = 0; tick < 60; ++tick) {
        // Still given to the sleeping box, for another second: it must neither wake the box nor
        // add up to a speed or a shift.
        h.quiet(*quiet.box);
        quiet.space.step(kTick, 2);
        ASSERT_TRUE(quiet.box->asleep() && quiet.top->asleep()) << "tick " << tick;
    }
    EXPECT_EQ(quiet.box->position(), at);
    EXPECT_EQ(quiet.box->velocity(), (Vec2{0, 0}));

    Sleepers woken;
    // Here the loop runs its full 300 ticks, since the two boxes are at no point asleep together.
    EXPECT_FALSE(play(h.waking, woken)) << "the waking setter keeps the pile awake";
}

INSTANTIATE_TEST_SUITE_P(Holds, SleepHolds,
                         ::testing::Values(Holder{"velocity_held_upright",
                                                  [](Body& b) {
                                                      // Zeroes only the sideways speed and hands back the
                                                      // current vertical one, so gravity and the contact
                                                      // go on working.
                                                      b.setVelocityWithoutWaking({0, b.velocity().y});
                                                  },
                                                  [](Body& b) {
                                                      b.setVelocity({0, b.velocity().y});
                                                  }},
                                           Holder{"pushed_into_the_floor",
                                                  [](Body& b) {
                                                      // A speed of 6 is above the default idle speed of
                                                      // about 4, so it would count as movement if it were
                                                      // taken for the body's own.
                                                      b.addStepVelocity({0, 6});
                                                  },
                                                  [](Body& b) {
                                                      // Dividing by the mass gives the same 6 units a
                                                      // second, but through a call that wakes.
                                                      b.applyImpulse({0, b.mass() * 6});
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// An awake body takes the velocity as through setVelocity; bodies that cannot move take none, and a
// velocity that is not finite is refused.
TEST(Sleep, AVelocitySetWithoutWakingMovesAnAwakeBodyAsSetVelocityDoes) {
    // Two identical spaces played in step, differing only in the setter used, so exact equality is
    // a fair demand.
    Space quietSpace, wakingSpace;
    auto scene = [](Space& space) {
        space.setSleepTime(0.5);
        auto body = makeBody(BodyType::Dynamic, centredBox(10, 10), {100, 100});
        space.add(body);
        return body;
    };
    auto quiet = scene(quietSpace), waking = scene(wakingSpace);
    for (int tick = 0; tick < 30; ++tick) {
        // Velocities are set at ticks 0, 10 and 20, to (40, 0), (40, -10) and (40, -20); between
        // them gravity acts, which shows that later steps agree too.
        if (tick % 10 == 0) {
            ASSERT_TRUE(quiet->setVelocityWithoutWaking({40, -tick * 1.0}));
            waking->setVelocity({40, -tick * 1.0});
        }
        quietSpace.step(kTick, 2);
        wakingSpace.step(kTick, 2);
        ASSERT_EQ(quiet->velocity(), waking->velocity()) << "tick " << tick;
        ASSERT_EQ(quiet->position(), waking->position()) << "tick " << tick;
    }

    auto wall = makeBody(BodyType::Static, centredBox(10, 10), {0, 0});
    auto locked = makeBody(BodyType::Dynamic, centredBox(10, 10), {50, 0});
    locked->setMovementLocked(true);
    quietSpace.add(wall);
    quietSpace.add(locked);
    for (const auto& still : {wall, locked}) {
        // Accepted but without effect: the result reports whether the value was valid, not whether
        // the body moved.
        EXPECT_TRUE(still->setVelocityWithoutWaking({10, 0}));
        EXPECT_EQ(still->velocity(), (Vec2{0, 0}));
    }

    LogCapture log;
    const Vec2 v = quiet->velocity();
    // NaN and infinity are tried in different components, so both have to be checked. Each refusal
    // logs one line and leaves the velocity as it was.
    EXPECT_FALSE(quiet->setVelocityWithoutWaking({std::nan(""), 0}));
    EXPECT_FALSE(quiet->setVelocityWithoutWaking({0, HUGE_VAL}));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(quiet->velocity(), v);
}

TEST(Sleep, AnAwakeBodyLandingOnASleepingOneWakesIt) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    // The ball's lower edge is at y 68 and the upper box starts at y 160, so it falls 92 units
    // before touching. It has to be awake and moving when it arrives.
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(8), {110, 60});
    scene.space.add(ball);
    bool woke = false;
    for (int tick = 0; tick < 60 && !woke; ++tick) {
        scene.space.step(kTick, 2);
        woke = !scene.top->asleep();
    }
    EXPECT_TRUE(woke);
    // The loop ends on the tick that woke the box, so the contact must be listed on that same
    // tick.
    EXPECT_TRUE(touches(*ball, *scene.top, ContactKind::Collision));
}

// A body slowed by damping of its own, or a ball held back by rolling friction, comes to rest like any other:
// it falls asleep, and so does the pile it rests on.
struct Rester {
    const char* name;
    // Makes a fresh body, not yet in any space; the test adds it to a pile that is still awake.
    std::function<std::shared_ptr<Body>()> make;
};

class SleepRests : public ::testing::TestWithParam<Rester> {};

TEST_P(SleepRests, ABodyAtRestFallsAsleepWithWhatItTouches) {
    Sleepers scene;
    auto body = GetParam().make();
    scene.space.add(body);
    bool asleep = false;
    for (int tick = 0; tick < 300 && !asleep; ++tick) {
        scene.space.step(kTick, 2);
        // The boxes are required too: a body on the pile that never rested would keep them awake
        // with it.
        asleep = body->asleep() && scene.box->asleep() && scene.top->asleep();
    }
    EXPECT_TRUE(asleep);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, SleepRests,
    ::testing::Values(
        Rester{"damped_box_on_the_pile",
               [] {
                   // Stands exactly on the upper box, whose top is at y 160.
                   auto box = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 140});
                   box->setVelocityKeptPerSecond(0.5);
                   box->setSpinKeptPerSecond(0.5);
                   return box;
               }},
        Rester{"damped_wheel_on_the_floor",
               [] {
                   auto wheel = makeBody(BodyType::Dynamic, Shape::circle(10), {200, 190});
                   wheel->setVelocityKeptPerSecond(0.2);
                   return wheel;
               }},
        Rester{"ball_on_the_pile",
               [] {
                   // Radius 8 at y 152 touches the top of the pile at y 160, midway between its
                   // sides.
                   return makeBody(BodyType::Dynamic, Shape::circle(8), {110, 152});
               }},
        Rester{"sand_ball_on_the_floor",
               [] {
                   return makeBody(BodyType::Dynamic, Shape::circle(10).with(Material::sand()), {250, 190});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sleep, BodiesPushedApartFromADeepOverlapSleepOnlyOnceApart) {
    // A slab laid 60 units deep into a thick floor, at rest: the engine pushes it out over a few ticks by
    // moving it, not by giving it speed.
    Space space;
    space.setSleepTime(0.5);
    // The floor's top is at y 200 and the slab reaches down to 160 + 100 = 260, hence the depth of
    // 60.
    auto floor = makeBody(BodyType::Static, Shape::box(400, 200), {0, 200});
    auto slab = makeBody(BodyType::Dynamic, Shape::box(200, 100), {100, 160});
    space.add(floor);
    space.add(slab);
    run(space, 300, 2);
    EXPECT_TRUE(slab->asleep());
    // Resting on the floor means a top edge at 200 - 100 = 100. A slab judged by its speed alone
    // could sleep partway out and stay there.
    EXPECT_NEAR(slab->position().y, 100.0, 1.0) << "rests on the floor, not in it";
}

TEST(Sleep, AJointOfASleepingGroupActsButIsNotAwake) {
    Space space;
    space.setSleepTime(0.5);
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 60});
    space.add(ball);
    // The link is at its full 60 units from the start with the ball straight below its fixed end,
    // so there is no swing to wait for.
    auto hook = DistanceJoint::create(space.worldBody(), ball, {}, {}, 0, 60);
    space.add(hook);
    EXPECT_TRUE(space.hasAwakeActingJoints());
    for (int tick = 0; tick < 300 && !ball->asleep(); ++tick) {
        space.step(kTick, 2);
    }
    ASSERT_TRUE(ball->asleep()) << "hanging still under its hook";
    // The two queries part here: the joint is enabled and has a body that can move, but that body
    // sleeps.
    EXPECT_TRUE(space.hasActingJoints());
    EXPECT_FALSE(space.hasAwakeActingJoints());
    ball->applyImpulse({ball->mass() * 50, 0});
    // No step has run since the impulse, so waking takes effect within the call itself.
    EXPECT_TRUE(space.hasAwakeActingJoints()) << "woken";
    hook->setEnabled(false);
    EXPECT_FALSE(space.hasAwakeActingJoints()) << "switched off";
}

TEST(Sleep, ASleepingBodyStandsStill) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    for (const auto& body : {scene.box, scene.top}) {
        // Exactly zero, not merely small: whatever speed was left on falling asleep has to be
        // cleared.
        EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
        EXPECT_EQ(body->angularVelocity(), 0.0);
    }
}

TEST(Sleep, BelowTheIdleSpeedABodyCountsAsResting) {
    // A block sliding at 2 units a second on a floor without friction: at rest for the default idle speed
    // (gravity times the substep, about 4), still moving for an idle speed of 1. Gives whether it sleeps at
    // the end and how far it got.
    auto slide = [](double idle) {
        Space space;
        space.setSleepTime(0.5);
        EXPECT_TRUE(space.setIdleSpeed(idle));
        const Material slick{0, 0, 0, 1, 0};
        space.add(makeBody(BodyType::Static, Shape::box(400, 20).with(slick), {0, 200}));
        auto block = makeBody(BodyType::Dynamic, Shape::box(20, 20).with(slick), {100, 180});
        space.add(block);
        // Half a second for the block to settle before it gets its speed.
        run(space, 30, 2);
        block->setVelocity({2, 0});
        run(space, 120, 2);
        return std::make_pair(block->asleep(), block->position().x);
    };
    const auto [stopped, stoppedAt] = slide(0);
    EXPECT_TRUE(stopped);
    // At 2 units a second the block covers about 1 unit in the half second before it sleeps, so it
    // ends near 101.
    EXPECT_LT(stoppedAt, 101.5);
    const auto [sliding, slidAt] = slide(1);
    EXPECT_FALSE(sliding);
    // Kept awake, it slides for the full two seconds: 100 + 2 * 2 = 104.
    EXPECT_NEAR(slidAt, 104.0, 0.1);

    Space space;
    ASSERT_TRUE(space.setIdleSpeed(3));
    LogCapture log;
    // Each bad value is refused with one log line, and the 3 set before must survive them.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, -0.5}) {
        EXPECT_FALSE(space.setIdleSpeed(bad));
    }
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(space.idleSpeed(), 3.0);
}

TEST(Sleep, SwitchedOffNothingSleepsAndSleepersWake) {
    Sleepers scene;
    ASSERT_TRUE(scene.settle());
    scene.space.setSleepTime(0);
    // Checked before any step: setting the time to 0 wakes the sleepers at once.
    EXPECT_FALSE(scene.box->asleep());
    run(scene.space, 120, 2);
    EXPECT_FALSE(scene.box->asleep());
    EXPECT_FALSE(scene.top->asleep());
    EXPECT_TRUE(touches(*scene.box, *scene.floor, ContactKind::Collision));

    Space plain;
    // A new space has sleeping switched off until a time is set.
    EXPECT_EQ(plain.sleepTime(), 0.0);
}

TEST(Sleep, PlaysWithSleepingBodiesAreDeterministic) {
    // Each call builds its own scene, so the two plays share no state. The impulse comes after the
    // pile has slept, which puts falling asleep and waking into the compared history.
    auto play = [] {
        Sleepers scene;
        scene.settle();
        run(scene.space, 30, 2);
        scene.box->applyImpulse({150, -300});
        run(scene.space, 200, 2);
        return std::make_pair(scene.box->position(), scene.top->position());
    };
    // Compared exactly, since a tolerance would hide small differences that grow over a longer
    // play.
    EXPECT_EQ(play(), play());
}

}  // namespace
