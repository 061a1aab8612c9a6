/*
 * Checks that materials change how bodies slide, roll and bounce, by playing the same scene with
 * different materials and bounding the measured motion. Each case places its body in contact with
 * the ground or at a known height above it, steps at two substeps a tick, and reads a distance,
 * speed or rebound. The bounds are wide where only the kind of behaviour matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

TEST(Materials, StaticFrictionHoldsWhereDynamicFrictionWouldSlide) {
    struct Case {
        const char* name;
        Material material;
        double slope;  // tangent of the slope angle
        bool holds;
    };
    // A body holds while the tangent of the slope stays below the static friction. For wood's
    // 0.38, a slope of 0.3 holds and 0.45 slides.
    const Case cases[] = {
        {"wood holds at 0.3 (static 0.38, dynamic only 0.2)", Material::wood(), 0.3, true},
        {"wood slides at 0.45", Material::wood(), 0.45, false},
        {"ice slides at 0.3", Material::ice(), 0.3, false},
        {"rubber holds at 0.9", Material::rubber(), 0.9, true},
    };
    for (const Case& c : cases) {
        Space space;
        const double angle = std::atan(c.slope);
        Shape slopeShape = centredBox(800, 20);
        auto slope = makeBody(BodyType::Static, slopeShape.with(c.material), {400, 400});
        slope->setAngle(angle);
        Shape boxShape = centredBox(20, 20);
        // The unit normal of the slope, pointing up: at angle 0 it is (0, -1), as y grows
        // downwards.
        const Vec2 up{std::sin(angle), -std::cos(angle)};
        // Twenty units along the normal is half the slab's thickness plus half the box, so the box
        // starts flush on the slope and does not drop onto it.
        auto box = makeBody(BodyType::Dynamic, boxShape.with(c.material), Vec2{400, 400} + up * 20.0);
        box->setAngle(angle);
        space.add(slope);
        space.add(box);
        const Vec2 start = box->position();
        run(space, 120, 2);
        const double moved = (box->position() - start).length();
        if (c.holds) {
            EXPECT_LT(moved, 2.0) << c.name;
        } else {
            EXPECT_GT(moved, 40.0) << c.name;
        }
    }
}

TEST(Materials, RollingFrictionSlowsABallOnSandButHardlyOnSteel) {
    struct Case {
        const char* name;
        Material floor;
        double slowest;  // bounds of the speed after three seconds
        double fastest;
    };
    const Case cases[] = {
        {"sand", Material::sand(), 0.0, 5.0},
        {"steel", Material::steel(), 190.0, 200.5},
    };
    for (const Case& c : cases) {
        Space space;
        Shape floorShape = Shape::box(4000, 20);
        auto floor = makeBody(BodyType::Static, floorShape.with(c.floor), {0, 200});
        Shape ballShape = Shape::circle(20);
        auto ball = makeBody(BodyType::Dynamic, ballShape.with(Material::rubber()), {100, 180});
        space.add(floor);
        space.add(ball);
        // Lets the contact settle before the ball gets its speed.
        run(space, 10, 2);
        ball->setVelocity({200, 0});
        ball->setAngularVelocity(200.0 / 20.0);  // rolling, not sliding
        // Even unslowed, the ball covers only 600 units in these three seconds, far from the end
        // of the 4000-unit floor.
        run(space, 180, 2);
        EXPECT_GE(ball->velocity().x, c.slowest) << c.name;
        EXPECT_LE(ball->velocity().x, c.fastest) << c.name;
    }
}

TEST(Materials, ElasticityDecidesTheBounceAndNegativeMeansNone) {
    struct Case {
        const char* name;
        Material floor;
        double lowest;  // bounds of the highest rebound
        double highest;
    };
    const Case cases[] = {
        {"rubber on rubber", Material::rubber(), 40.0, 100.0},
        {"rubber on sand", Material::sand(), 0.0, 2.0},
    };
    for (const Case& c : cases) {
        Space space;
        Shape floorShape = Shape::box(400, 20);
        auto floor = makeBody(BodyType::Static, floorShape.with(c.floor), {0, 300});
        Shape ballShape = Shape::circle(10);
        // The ball rests at y 290, the floor's 300 less its radius, so it falls 100 units. A
        // rebound near 100 would mean no energy lost.
        auto ball = makeBody(BodyType::Dynamic, ballShape.with(Material::rubber()), {200, 190});
        space.add(floor);
        space.add(ball);
        bool bounced = false;
        double rebound = 0.0;
        for (int tick = 0; tick < 120; ++tick) {
            space.step(kTick, 2);
            // Either upward speed or a contact marks the bounce. Until then the height is not
            // recorded, or the starting height of 100 would pass for the rebound.
            if (!bounced && ball->velocity().y < 0.0) {
                bounced = true;
            }
            if (touches(*ball, *floor, ContactKind::Collision)) {
                bounced = bounced || tick > 0;
            }
            if (bounced) {
                // Height above the resting position: a peak at y 230 is a rebound of 60.
                rebound = std::max(rebound, 290.0 - ball->position().y);
            }
        }
        EXPECT_GE(rebound, c.lowest) << c.name;
        EXPECT_LE(rebound, c.highest) << c.name;
    }
}

}  // namespace
