/*
 * Steps small hand-placed scenes of bodies and joints and compares the result with the geometry
 * the joints should enforce. Most scenes start with their anchors already meeting, so a later
 * offset shows a joint giving way. Bodies enter a space before the joints between them, because a
 * joint with a body outside the space is refused. The cases also switch, remove and re-add joints
 * between steps, and check the refusal of bad arguments through null results and captured log
 * lines. Positive y is downwards, so a larger y means a body has fallen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/WeldJoint.h"

namespace {

using namespace physics_test;

// A ball hanging from the world body by a pivot at its top, and a second ball pinned to it.
struct Chain {
    // Declared first and so destroyed last: the fixture's own handles to bodies and joints go
    // before the space does.
    Space space;
    std::shared_ptr<Body> upper = makeBody(BodyType::Dynamic, Shape::circle(10), {100, 100});
    // Centres 25 apart with radii of 10 leave 5 units of air between the balls, so the link and
    // not a collision sets their distance.
    std::shared_ptr<Body> lower = makeBody(BodyType::Dynamic, Shape::circle(10), {100, 125});
    std::shared_ptr<PivotJoint> hook;
    std::shared_ptr<PivotJoint> link;

    Chain() {
        space.add(upper);
        space.add(lower);
        // Both pivots start satisfied. The hook's world point (100, 90) is upper's centre at y 100
        // minus 10; the link's anchors meet at y 112.5, which is 100 + 12.5 from above and 125 -
        // 12.5 from below. The first steps therefore have no error to correct.
        hook = PivotJoint::create(space.worldBody(), upper, {100, 90}, {0, -10});
        link = PivotJoint::create(upper, lower, {0, 12.5}, {0, -12.5});
        space.add(hook);
        space.add(link);
    }
};

// Measures between body positions, not surfaces: 25 for a chain at rest.
double gap(const Body& a, const Body& b) {
    return (a.position() - b.position()).length();
}

TEST(Joints, PivotHoldsAndASwitchedOffJointLetsItsBodiesPart) {
    Chain chain;
    run(chain.space, 60);
    EXPECT_NEAR(chain.upper->position().y, 100.0, 0.5);
    EXPECT_NEAR(gap(*chain.upper, *chain.lower), 25.0, 0.5);

    chain.link->setEnabled(false);
    EXPECT_TRUE(chain.space.contains(*chain.link)) << "a switched-off joint stays in the space";
    // A body's list follows membership of the space, not the enabled flag, so the switched-off
    // link is still counted.
    EXPECT_EQ(chain.lower->joints().size(), 1u);
    run(chain.space, 30);
    // The balls start 25 apart, so passing 75 needs more than 50 units of fall.
    EXPECT_GT(gap(*chain.upper, *chain.lower), 75.0) << "half a second of free fall";
    EXPECT_NEAR(chain.upper->position().y, 100.0, 0.5) << "the hook still holds";

    chain.hook->setEnabled(false);
    run(chain.space, 30);
    EXPECT_GT(chain.upper->position().y, 150.0);
}

// A body reshaped while it is in the space, movement unlocked and turned back to 0 (what a growing block
// goes through every tick) keeps its joints: they stay in the space and go on holding the other body.
TEST(Joints, JointsHoldThroughAChangeOfShapesAndLocks) {
    Chain chain;
    // The lock is held for ten ticks first, so the first pass of the loop really does release a
    // locked body with two joints on it.
    chain.upper->setMovementLocked(true);
    run(chain.space, 10);
    for (int i = 0; i < 20; ++i) {
        // The side grows from 20 to 39 over twenty passes. One step follows each round of changes,
        // so the solver meets every intermediate shape and not just the final one.
        ASSERT_TRUE(chain.upper->replaceShapes({Shape::box(20 + i, 20 + i)}));
        chain.upper->setMovementLocked(false);
        chain.upper->setAngle(0);
        chain.upper->setRotationLocked(true);
        run(chain.space, 1);
    }
    EXPECT_TRUE(chain.space.contains(*chain.hook));
    EXPECT_TRUE(chain.space.contains(*chain.link));
    run(chain.space, 60);
    // The anchors are compared in world coordinates, through localToWorld, because the joints
    // promise that these points meet. That holds whatever the new shapes do to the body's balance.
    EXPECT_NEAR((chain.upper->localToWorld({0, -10}) - Vec2{100, 90}).length(), 0.0, 0.5) << "still hooked";
    EXPECT_NEAR((chain.upper->localToWorld({0, 12.5}) - chain.lower->localToWorld({0, -12.5})).length(), 0.0,
                0.5);
}

TEST(Joints, JointsComeAndGoAnyNumberOfTimesWithoutAborting) {
    Chain chain;
    for (int round = 0; round < 3; ++round) {
        chain.link->setEnabled(false);
        chain.space.remove(chain.link);
        // The second removal must change nothing, and so must switching off a joint that is
        // already out.
        chain.space.remove(chain.link);
        chain.link->setEnabled(false);
        EXPECT_FALSE(chain.space.contains(*chain.link));
        EXPECT_TRUE(chain.lower->joints().empty()) << "only joints in the space are listed";
        run(chain.space, 2);
        // Enabled while outside the space, then added: the flag can be set before the joint has a
        // space to act in.
        chain.link->setEnabled(true);
        chain.space.add(chain.link);
        chain.space.add(chain.link);
        // Comparing with a one-element list also proves that the second add made no duplicate
        // entry.
        EXPECT_EQ(chain.lower->joints(), (std::vector<std::shared_ptr<Joint>>{chain.link}));
        run(chain.space, 2);
    }
    // The hook was left alone throughout, so upper lists it beside the link after three rounds.
    EXPECT_EQ(chain.upper->joints().size(), 2u);
}

TEST(Joints, TheSpaceKnowsWhetherAJointActs) {
    Space space;
    auto wall = makeBody(BodyType::Static, Shape::box(10, 10), {0, 0});
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(5), {50, 0});
    space.add(wall);
    space.add(ball);
    EXPECT_FALSE(space.hasActingJoints());
    // The bodies are 50 apart and the link allows 0 to 60, so it is slack. It counts as acting all
    // the same: the answer depends on the joint's state and its bodies' types, not on whether it
    // pulls.
    auto link = DistanceJoint::create(wall, ball, {}, {}, 0, 60);
    space.add(link);
    EXPECT_TRUE(space.hasActingJoints());
    link->setEnabled(false);
    EXPECT_FALSE(space.hasActingJoints()) << "switched off";
    link->setEnabled(true);
    // No step is run anywhere in this test, so each change of type or flag has to show in the
    // answer at once.
    ball->setType(BodyType::Static);
    EXPECT_FALSE(space.hasActingJoints()) << "between two bodies that cannot move";
    ball->setType(BodyType::Dynamic);
    EXPECT_TRUE(space.hasActingJoints());
    space.remove(link);
    EXPECT_FALSE(space.hasActingJoints());
}

TEST(Joints, RemovingABodyTakesItsJointsOutAndTwiceChangesNothing) {
    Chain chain;
    run(chain.space, 10);
    chain.space.remove(chain.upper);
    // A repeated removal of the body is harmless, as is removing the link below after it has
    // already gone out with its body.
    chain.space.remove(chain.upper);
    EXPECT_FALSE(chain.space.contains(*chain.hook));
    EXPECT_FALSE(chain.space.contains(*chain.link));
    EXPECT_TRUE(chain.upper->joints().empty());
    EXPECT_TRUE(chain.lower->joints().empty());
    EXPECT_TRUE(chain.hook->enabled()) << "removal does not switch joints off";
    chain.space.remove(chain.link);
    run(chain.space, 10);
    EXPECT_GT(chain.lower->position().y, 130.0) << "the lower ball falls free";

    // Back in, the joints must be put back by hand; a joint whose body is out is refused.
    LogCapture log;
    // One missing body is enough for a refusal: lower is still in the space, upper is not. The
    // capture starts just above, so the single line counted belongs to this call.
    chain.space.add(chain.link);
    EXPECT_FALSE(chain.space.contains(*chain.link));
    EXPECT_EQ(log.lines().size(), 1u);
    chain.space.add(chain.upper);
    chain.space.add(chain.link);
    EXPECT_TRUE(chain.space.contains(*chain.link));
    run(chain.space, 5);
}

TEST(Joints, DestroyingEverythingInAnyOrderIsSafe) {
    // This handle outlives the chain, so the joint survives the destruction of the space it was
    // in.
    std::shared_ptr<PivotJoint> joint;
    {
        Chain chain;
        joint = chain.link;
        run(chain.space, 3);
    }
    // The destroyed space has let go of the joint, which reports null instead of a stale pointer,
    // while its first body is still reachable.
    EXPECT_EQ(joint->space(), nullptr);
    EXPECT_NE(joint->bodyA(), nullptr);
    // Toggling must work with no space to tell about the change.
    joint->setEnabled(false);
    joint->setEnabled(true);
}

TEST(Joints, BadJointsAreNotMade) {
    auto a = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    auto b = makeBody(BodyType::Dynamic, Shape::circle(5), {20, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Nine calls, each giving null and one log line. In order: a missing second body, the same
    // body twice, an anchor that is not a number, a minimum above the maximum (5 over 2), a
    // negative minimum, a maximum that is not a number, an angle minimum above its maximum (1 over
    // 0), a ratio that is not a number, and a missing first body.
    LogCapture log;
    EXPECT_EQ(PivotJoint::create(a, nullptr, {}, {}), nullptr);
    EXPECT_EQ(PivotJoint::create(a, a, {}, {}), nullptr);
    EXPECT_EQ(PivotJoint::create(a, b, {nan, 0}, {}), nullptr);
    EXPECT_EQ(DistanceJoint::create(a, b, {}, {}, 5, 2), nullptr);
    EXPECT_EQ(DistanceJoint::create(a, b, {}, {}, -1, 2), nullptr);
    EXPECT_EQ(DistanceJoint::create(a, b, {}, {}, 0, nan), nullptr);
    EXPECT_EQ(AngleJoint::create(a, b, 1, 0), nullptr);
    EXPECT_EQ(AngleJoint::create(a, b, 0, 0, nan), nullptr);
    EXPECT_EQ(WeldJoint::create(nullptr, b, {}, {}), nullptr);
    EXPECT_EQ(log.lines().size(), 9u);
}

TEST(Joints, DistanceJointKeepsWithinMinAndMax) {
    struct Case {
        const char* name;
        double start;  // distance the two bodies start at
        double min;
        double max;
    };
    // The first piece has 2 units of slack to fall through. The second starts 10 short of its
    // minimum, is pushed out to 15 and then sinks to 40, so one run covers both ends of its range.
    const Case cases[] = {
        {"slack link pulled taut by gravity", 20, 0, 22},
        {"pushed apart to its minimum", 5, 15, 40},
    };
    for (const Case& c : cases) {
        Space space;
        // The corner at (98, 98) plus the anchor (2, 2) puts the fixed end at (100, 100), the
        // point the distances below are measured from.
        auto anchor = makeBody(BodyType::Static, Shape::box(4, 4), {98, 98});
        // A sensor is not pushed by the anchor's shape, so what keeps the two apart is the link
        // alone.
        auto piece = makeBody(BodyType::Dynamic, Shape::box(6, 6).asSensor(), {100, 100 + c.start});
        piece->alignToCentreOfMass();
        // Set again after the alignment, so the piece starts exactly `start` below the fixed end
        // whatever aligning did to its position.
        piece->setPosition({100, 100 + c.start});
        space.add(anchor);
        space.add(piece);
        auto link = DistanceJoint::create(anchor, piece, {2, 2}, {0, 0}, c.min, c.max);
        space.add(link);
        double longest = 0.0;
        double shortest = 1e9;
        for (int tick = 0; tick < 120; ++tick) {
            space.step(kTick, 2);
            // The first eleven ticks are left out because a joint that starts outside its range
            // needs time to correct: the second case begins at 5, well under the 14.5 accepted
            // later.
            if (tick > 10) {
                const double d = (piece->position() - Vec2{100, 100}).length();
                longest = std::max(longest, d);
                shortest = std::min(shortest, d);
            }
        }
        EXPECT_LE(longest, c.max + 0.5) << c.name;
        EXPECT_GE(shortest, c.min - 0.5) << c.name;
        EXPECT_NEAR(piece->position().y - 100, c.max, 0.5) << c.name << ": hangs at full length";
    }
}

TEST(Joints, AngleJointLimitsRelativeAngleWithRatio) {
    struct Case {
        const char* name;
        double min;
        double max;
        double ratio;
        double spin;  // angular velocity given to the wheel
    };
    // The limits apply to ratio times the wheel's angle minus the base's angle. With ratio 2 and a
    // maximum of 1 the wheel stops at 0.5 radians.
    const Case cases[] = {
        {"locked", 0, 0, 1, 5},
        {"upper limit", 0, 0.5, 1, 5},
        {"lower limit", -0.25, 0.5, 1, -5},
        {"ratio two reaches the limit at half the turn", 0, 1, 2, 5},
    };
    for (const Case& c : cases) {
        Space space;
        // Without gravity the given spin is the only motion, so the final position can be compared
        // exactly.
        space.setGravity({0, 0});
        auto base = makeBody(BodyType::Static, Shape::box(10, 10), {0, 0});
        auto wheel = makeBody(BodyType::Dynamic, Shape::circle(20), {100, 100});
        space.add(base);
        space.add(wheel);
        space.add(AngleJoint::create(base, wheel, c.min, c.max, c.ratio));
        wheel->setAngularVelocity(c.spin);
        double lowest = 0.0;
        double highest = 0.0;
        for (int tick = 0; tick < 120; ++tick) {
            space.step(kTick, 2);
            const double value = c.ratio * wheel->angle() - base->angle();
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // It turns freely up to the limit in its direction and no further than one substep beyond.
        const double slack = c.ratio * std::abs(c.spin) / 120.0 + 1e-9;
        // A limit can act only after a substep has passed it, and two substeps a tick make 120 a
        // second. A spin of 5 overshoots by up to 5 / 120, about 0.042, or about 0.083 with ratio
        // 2.
        EXPECT_GE(lowest, c.min - slack) << c.name;
        EXPECT_LE(highest, c.max + slack) << c.name;
        // Staying within the limits would also be true of a wheel that never turned, so the
        // extreme on the side of the spin must reach its limit: the maximum for 5, the minimum for
        // -5.
        EXPECT_NEAR(c.spin > 0 ? highest : lowest, c.spin > 0 ? c.max : c.min, slack) << c.name;
        EXPECT_LT(std::abs(wheel->angularVelocity()), std::abs(c.spin) * 0.1) << c.name << ": stopped";
        EXPECT_EQ(wheel->position(), (Vec2{100, 100})) << c.name << ": the angle joint pins no position";
    }
}

TEST(Joints, AngleLockBetweenBodiesThatCannotTurnStaysFinite) {
    Space space;
    auto a = makeBody(BodyType::Dynamic, Shape::box(10, 10), {0, 0});
    auto b = makeBody(BodyType::Dynamic, Shape::box(10, 10), {50, 0});
    a->setRotationLocked(true);
    b->setRotationLocked(true);
    // Leaves an error of one radian that neither locked body can turn to remove. A solver dividing
    // by the sum of their inverse moments would divide by zero, hence the checks for finite
    // values.
    b->setAngle(1.0);
    space.add(a);
    space.add(b);
    space.add(AngleJoint::create(a, b, 0, 0));
    run(space, 10);
    EXPECT_EQ(b->angle(), 1.0);
    EXPECT_TRUE(std::isfinite(b->angularVelocity()));
    EXPECT_TRUE(b->position().isFinite());
}

TEST(Joints, WeldKeepsPositionAndAngle) {
    Space space;
    auto post = makeBody(BodyType::Static, Shape::box(20, 20), {0, 0});
    auto beam = makeBody(BodyType::Dynamic, Shape::box(100, 10), {20, 5});
    space.add(post);
    space.add(beam);
    // The anchors meet at (20, 10): the post's corner is at the origin, and the beam's (20, 5)
    // plus (0, 5) gives the same point. The beam is held by its left end, so gravity has a long
    // lever to turn it with.
    auto weld = WeldJoint::create(post, beam, {20, 10}, {0, 5});
    space.add(weld);
    // The phase is the angle between the bodies that the weld keeps; both start at angle 0.
    EXPECT_EQ(weld->phase(), 0.0);
    run(space, 120, 2);
    EXPECT_NEAR(beam->angle(), 0.0, 0.02) << "a pivot alone would let the beam swing down";
    EXPECT_NEAR(beam->position().x, 20.0, 0.5);
    EXPECT_NEAR(beam->position().y, 5.0, 1.0);
    weld->setEnabled(false);
    run(space, 30);
    EXPECT_GT(beam->position().y, 50.0);
}

TEST(Joints, BodiesOfAJointCanBeKeptFromColliding) {
    for (bool collide : {true, false}) {
        Space space;
        auto wheel = makeBody(BodyType::Dynamic, Shape::circle(20), {100, 100});
        auto trunk = makeBody(BodyType::Dynamic, Shape::box(80, 20), {60, 90});
        space.add(wheel);
        space.add(trunk);
        // Local (40, 10) is the middle of the trunk, which lies at (100, 100), the wheel's centre.
        // The shapes overlap deeply, so a single step must report a collision unless the joint
        // suppresses it.
        auto axle = PivotJoint::create(wheel, trunk, {0, 0}, {40, 10});
        axle->setCollideBodies(collide);
        space.add(axle);
        space.step(kTick);
        EXPECT_EQ(touches(*wheel, *trunk, ContactKind::Collision), collide);
    }
}

TEST(Joints, JointBetweenTwoBodiesThatCannotMoveHoldsNothingAndDoesNotAbort) {
    Space space;
    auto wall = makeBody(BodyType::Static, Shape::box(10, 10), {0, 0});
    auto beam = makeBody(BodyType::Static, Shape::box(100, 10), {10, 0});
    space.add(wall);
    space.add(beam);
    auto pin = PivotJoint::create(space.worldBody(), beam, {60, 5}, {50, 5});
    // The origins are 10 apart and the link allows 5, so it is violated from the start with no
    // body able to give way.
    auto link = DistanceJoint::create(wall, beam, {}, {}, 0, 5);
    space.add(pin);
    space.add(link);
    run(space, 5);
    // Becoming dynamic brings the pin to life: the beam turns about it instead of falling.
    beam->setType(BodyType::Dynamic);
    // Taken out before the next step, or the stretched link would pull at the beam now that it can
    // move.
    space.remove(link);
    run(space, 30);
    // Local (50, 5) is the pinned point and also the middle of the beam; it must stay at (60, 5)
    // however the beam turns.
    EXPECT_NEAR(beam->localToWorld({50, 5}).x, 60.0, 0.5);
    EXPECT_NEAR(beam->localToWorld({50, 5}).y, 5.0, 0.5);
    // Locks and frees the beam with the pin attached, since each change alters what the solver can
    // move.
    beam->setMovementLocked(true);
    run(space, 5);
    beam->setMovementLocked(false);
    run(space, 5);
    EXPECT_TRUE(beam->position().isFinite());
}

// A heavy ball hung by its top from a chain of light sensor pieces (a rope as the game builds one: links of
// 20 that may stretch to 22, a pin at each end, 40 solver passes and two substeps a tick). With the
// engine's stiff correction the taut chain keeps trembling; with a soft one it comes to rest and still holds
// the ball at full length.
TEST(Joints, ASoftCorrectionLetsAChainUnderAHeavyLoadComeToRest) {
    struct Run {
        double fastest = 0;  // the highest speed of a piece or the ball over the last second
        double ballY = 0;
    };
    // Builds and plays one rope. An empty `kept` leaves the joints' own correction in place; a
    // value is set on every joint before it enters the space.
    auto hang = [](std::optional<double> kept) {
        Space space;
        space.setIterations(40);
        std::vector<std::shared_ptr<Body>> pieces;
        std::vector<std::shared_ptr<Joint>> joints;
        for (int i = 1; i <= 8; ++i) {
            // The pieces start at y 120, 140 and so on to 260. The first is pinned by its centre
            // to y 100, so it starts 20 units off its pin and the rope has to be pulled into
            // place.
            auto piece = makeBody(BodyType::Dynamic, centredBox(6, 6).asSensor(), {300, 100.0 + 20 * i});
            piece->setMass(0.75);
            space.add(piece);
            if (pieces.empty())
                joints.push_back(PivotJoint::create(space.worldBody(), piece, {300, 100}, {}));
            else
                joints.push_back(DistanceJoint::create(pieces.back(), piece, {}, {}, 0, 22));
            pieces.push_back(piece);
        }
        // The ball's top, 316 - 56, is at 260, where the last piece starts, so this pin begins
        // without error.
        auto ball = makeBody(BodyType::Dynamic, Shape::circle(56), {300, 260 + 56});
        ball->setMass(41);
        space.add(ball);
        joints.push_back(PivotJoint::create(ball, pieces.back(), {0, -56}, {}));
        for (const auto& j : joints) {
            if (kept) {
                EXPECT_TRUE(j->setErrorKeptPerSecond(*kept));
            }
            space.add(j);
        }
        Run r;
        // Added only now, once the joints are built from pieces.back(), so that the ball's speed
        // is measured with the rest.
        pieces.push_back(ball);
        for (int tick = 0; tick < 30 * 60; ++tick) {
            space.step(kTick, 2);
            // Thirty seconds are played and only ticks 1740 to 1799 are measured, so the swing of
            // the start does not count as trembling.
            if (tick >= 29 * 60)
                for (const auto& b : pieces) r.fastest = std::max(r.fastest, b->velocity().length());
        }
        r.ballY = ball->position().y;
        return r;
    };
    const Run stiff = hang(std::nullopt), soft = hang(0.5);
    // Guards the premise: if the default correction came to rest too, the soft run would prove
    // nothing.
    EXPECT_GT(stiff.fastest, 5)
        << "the engine's own correction lets the chain rest: the soft one is not needed";
    EXPECT_LT(soft.fastest, 1);
    // The first piece pinned at 100, seven links of up to 22, the ball's centre 56 below its top.
    EXPECT_NEAR(soft.ballY, 100 + 7 * 22 + 56, 2);
}

TEST(Joints, AnErrorShareOutsideZeroToOneIsRefused) {
    Space space;
    auto a = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    auto b = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 20});
    auto joint = DistanceJoint::create(a, b, {}, {}, 0, 20);
    // The joint is in no space; the share can be read and set without one.
    const double engineDefault = joint->errorKeptPerSecond();
    EXPECT_GT(engineDefault, 0);
    EXPECT_LT(engineDefault, 0.01);
    for (double bad : {-0.1, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(joint->setErrorKeptPerSecond(bad));
        // A refused value must leave the old one in place, exactly. NaN is among them because it
        // fails every ordered comparison and so slips past a test written as "below 0 or above 1".
        EXPECT_EQ(joint->errorKeptPerSecond(), engineDefault);
    }
    EXPECT_TRUE(joint->setErrorKeptPerSecond(0.5));
    EXPECT_EQ(joint->errorKeptPerSecond(), 0.5);
}

}  // namespace
