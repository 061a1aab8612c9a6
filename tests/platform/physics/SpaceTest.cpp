/*
 * Builds small spaces, fills them with bodies and checks motion, mass, list order and refused
 * input after stepping. Bodies are shared handles that a space takes in through add and gives back
 * through remove or when it is destroyed, so a test can go on reading them afterwards. A
 * LogCapture counts lines from its construction onwards, so where it stands among the calls
 * decides which refusals are counted. Sixty ticks make one second, and y grows downwards, the way
 * default gravity of 500 pulls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

TEST(Space, BodyFallsAsGravityFiveHundredSays) {
    Space space;
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(10), {100, 0});
    space.add(ball);
    run(space, 60);
    // One second: v = g t, y = g t^2 / 2 (the integrator's discrete sum overshoots by at most one tick).
    EXPECT_NEAR(ball->velocity().y, 500.0, 1e-6);
    // Sixty steps that update velocity first give 500/3600 * (1 + ... + 60) = 254.2, so the 2%
    // margin of 5 units leaves room for a single step per tick.
    EXPECT_NEAR(ball->position().y, 250.0, 250.0 * 0.02);
    EXPECT_NEAR(ball->position().x, 100.0, 1e-9);
}

TEST(Space, GravityCanBeChangedAndRefusesNonFinite) {
    Space space;
    LogCapture log;
    // NaN is refused as a whole: the call returns false, logs one line, and the gravity already in
    // force stays.
    EXPECT_FALSE(space.setGravity({0, std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_EQ(space.gravity(), (Vec2{0, 500}));
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_TRUE(space.setGravity({0, -100}));
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    space.add(ball);
    run(space, 60);
    EXPECT_NEAR(ball->velocity().y, -100.0, 1e-6);
}

// Mass must not depend on the order of a polygon's points, so the same triangle is listed in both
// windings; each must give area 1200, never a negative one. The box gives 2048, so density 1 would
// mean a mass of 2.048.
TEST(Space, MassIsAreaTimesDensityOverThousand) {
    struct Case {
        const char* name;
        Shape shape;
        double area;
    };
    const Case cases[] = {
        {"box 64x32", Shape::box(64, 32), 64.0 * 32.0},
        {"triangle 60x40", Shape::polygon({{30, 0}, {60, 40}, {0, 40}}), 60.0 * 40.0 / 2.0},
        {"triangle, other winding", Shape::polygon({{0, 40}, {60, 40}, {30, 0}}), 60.0 * 40.0 / 2.0},
        {"circle r20", Shape::circle(20), std::numbers::pi * 400.0},
    };
    for (const Case& c : cases) {
        for (const Material& material : {Material{}, Material::steel(), Material::wood()}) {
            Space space;
            // A copy is needed because with() changes the shape it is called on, and the case is
            // const and reused for the next material.
            Shape shape = c.shape;
            auto body = makeBody(BodyType::Dynamic, shape.with(material), {0, 0});
            const double expected = c.area * material.density / 1000.0;
            EXPECT_NEAR(body->mass(), expected, expected * 1e-9) << c.name << " before entering the space";
            space.add(body);
            EXPECT_NEAR(body->mass(), expected, expected * 1e-9) << c.name;
            // The simulated mass is the same: an impulse of m units changes the speed by exactly 1.
            body->applyImpulse({expected, 0});
            EXPECT_NEAR(body->velocity().x, 1.0, 1e-9) << c.name;
        }
    }
}

TEST(Space, DefaultMaterialHasDensitySoNoDynamicBodyIsMassless) {
    EXPECT_GT(Material{}.density, 0.0);
    Space space;
    // A body without shapes has no area to derive a mass from and gets exactly 1, while a sensor
    // shape still counts with its full area, here 36. Both must fall, which a zero mass would put
    // at risk.
    auto bare = Body::create(BodyType::Dynamic);  // no shapes at all
    auto sensorOnly = makeBody(BodyType::Dynamic, Shape::box(6, 6).asSensor(), {0, 0});
    space.add(bare);
    space.add(sensorOnly);
    run(space, 10);
    EXPECT_EQ(bare->mass(), 1.0);
    EXPECT_NEAR(sensorOnly->mass(), 36.0 * Material{}.density / 1000.0, 1e-12);
    EXPECT_GT(bare->position().y, 0.0);
    EXPECT_GT(sensorOnly->position().y, 0.0);
}

TEST(Space, StepWithBadDtIsSkippedWithALogLine) {
    Space space;
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    space.add(ball);
    LogCapture log;
    // Zero, negative, NaN and infinite steps each return false and log one line, hence four lines.
    // Nothing is integrated, so the ball's state can be compared exactly.
    for (double dt :
         {0.0, -kTick, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(space.step(dt)) << dt;
    }
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(ball->position(), (Vec2{0, 0}));
    EXPECT_EQ(ball->velocity(), (Vec2{0, 0}));
}

// Every value here is finite, so it isn't stopped as NaN would be; the overflow comes from
// integrating it. The kinematic case covers a body moved by its own velocity instead of by forces.
TEST(Space, RunawayBodiesAreStoppedInsteadOfAbortingTheEngine) {
    struct Case {
        const char* name;
        Vec2 velocity;
        Vec2 force;
        Vec2 gravity;
        BodyType type;
    };
    const Case cases[] = {
        {"enormous velocity", {1e308, 0}, {}, {0, 500}, BodyType::Dynamic},
        {"enormous force", {}, {0, -1e308}, {0, 500}, BodyType::Dynamic},
        {"enormous gravity", {}, {}, {0, 1e308}, BodyType::Dynamic},
        {"enormous kinematic velocity", {-1e308, 1e308}, {}, {0, 500}, BodyType::Kinematic},
    };
    for (const Case& c : cases) {
        Space space;
        space.setGravity(c.gravity);
        auto body = makeBody(c.type, Shape::circle(1), {0, 0});
        space.add(body);
        body->setVelocity(c.velocity);
        // A force of 1e308 passes this test even if squaring it overflows, since infinity is also
        // greater than zero.
        if (c.force.length() > 0) {
            body->applyForce(c.force);
        }
        // Capturing starts after the setup, so the line expected below has to come from stepping.
        LogCapture log;
        run(space, 300, 2);
        EXPECT_TRUE(body->position().isFinite()) << c.name;
        EXPECT_TRUE(body->velocity().isFinite()) << c.name;
        EXPECT_FALSE(log.lines().empty()) << c.name;
    }
}

TEST(Space, SubstepsSplitTheTick) {
    Space one;
    Space four;
    auto a = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    auto b = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    one.add(a);
    four.add(b);
    one.step(kTick, 1);
    four.step(kTick, 4);
    EXPECT_NEAR(a->velocity().y, b->velocity().y, 1e-9);
    // Finer steps integrate closer to g t^2 / 2.
    const double exact = 0.5 * 500.0 * kTick * kTick;
    // With g = 500 and a tick of 1/60, exact is 0.0694. One velocity-first step gives 0.1389 and
    // four give 0.0868, so the error drops from 0.0694 to 0.0174 while the final velocity stays
    // 8.33.
    EXPECT_LT(std::abs(b->position().y - exact), std::abs(a->position().y - exact));
}

TEST(Space, AddingAndRemovingAreIdempotentAndKeepOrder) {
    Space space;
    auto a = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    auto b = makeBody(BodyType::Static, Shape::box(10, 10), {50, 0});
    auto c = makeBody(BodyType::Kinematic, Shape::circle(5), {100, 0});
    space.add(a);
    space.add(b);
    // A repeated add neither duplicates the body nor moves it to the end; null handles are ignored
    // by add and remove alike.
    space.add(a);
    space.add(c);
    space.add(std::shared_ptr<Body>{});
    EXPECT_EQ(space.bodies(), (std::vector<std::shared_ptr<Body>>{a, b, c}));
    space.remove(b);
    space.remove(b);
    space.remove(std::shared_ptr<Body>{});
    EXPECT_EQ(space.bodies(), (std::vector<std::shared_ptr<Body>>{a, c}));
    EXPECT_FALSE(space.contains(*b));
    EXPECT_EQ(b->space(), nullptr);
    // A body that was removed comes back at the end, not in its old place.
    space.add(b);
    EXPECT_EQ(space.bodies(), (std::vector<std::shared_ptr<Body>>{a, c, b}));
    run(space, 3);
}

// A shared list handed out stays as it was while bodies come and go; the next one shows them.
TEST(Space, ASharedBodyListStaysAsItWasAndTheNextShowsTheChange) {
    using List = std::vector<std::shared_ptr<Body>>;
    Space space;
    auto a = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    auto b = makeBody(BodyType::Static, Shape::box(10, 10), {50, 0});
    space.add(a);
    const auto first = space.bodyList();
    ASSERT_EQ(*first, (List{a}));
    space.add(b);
    EXPECT_EQ(*first, (List{a}));
    const auto second = space.bodyList();
    EXPECT_EQ(*second, (List{a, b}));
    space.remove(a);
    // Stepping after the removal shows that a tick doesn't alter a list already handed out either.
    run(space, 1);
    EXPECT_EQ(*second, (List{a, b}));
    EXPECT_EQ(*space.bodyList(), (List{b}));
    EXPECT_EQ(space.bodies(), (List{b}));
}

TEST(Space, BodyOfAnotherSpaceIsRefusedAndTheWorldBodyStays) {
    Space first;
    Space second;
    auto body = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
    first.add(body);
    LogCapture log;
    // A body belongs to one space at a time: the second space neither takes it over nor can remove
    // it from the first.
    second.add(body);
    EXPECT_TRUE(first.contains(*body));
    EXPECT_FALSE(second.contains(*body));
    second.remove(body);
    EXPECT_TRUE(first.contains(*body));

    // The world body is in the space without having been added and can't be taken out. The three
    // refused calls of this test leave two log lines in total.
    first.remove(first.worldBody());
    EXPECT_TRUE(first.contains(*first.worldBody()));
    EXPECT_EQ(first.worldBody()->type(), BodyType::Static);
    EXPECT_EQ(log.lines().size(), 2u);
    run(first, 2);
    run(second, 2);
}

TEST(Space, HandlesOutliveTheirSpace) {
    std::shared_ptr<Body> body;
    std::shared_ptr<Body> floor;
    {
        Space space;
        body = makeBody(BodyType::Dynamic, Shape::circle(5), {0, 0});
        floor = makeBody(BodyType::Static, Shape::box(100, 10), {-50, 5});
        space.add(body);
        space.add(floor);
        run(space, 5);
    }
    // Destroying the space clears the link in its bodies, so the handle doesn't point at a dead
    // space. It still takes a position and an impulse with no space around it, and can then enter
    // another one.
    EXPECT_EQ(body->space(), nullptr);
    EXPECT_TRUE(body->setPosition({1, 2}));
    EXPECT_TRUE(body->applyImpulse({1, 0}));
    Space next;
    next.add(body);
    run(next, 2);
    EXPECT_TRUE(next.contains(*body));
}

}  // namespace
