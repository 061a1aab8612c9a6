/*
 * Exercises physics bodies through impulses, forces, locks, changes of type and shape, and refused
 * values. Most tests build a body with makeBody, add it to a Space, change it through its setters,
 * advance time with run and read the state back. The y axis points down, so a negative y impulse
 * pushes up and a positive angle turns clockwise on screen. A Space has gravity unless a test sets
 * it to zero. Refused calls return false and log one line, which LogCapture counts. The last test
 * goes beneath the Body interface and compares raw cpBody fields with the engine's own update
 * functions.
 */
#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "PhysicsTestSupport.h"
#include "platform/physics/EngineAccess.h"

namespace {

using namespace physics_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Body, ImpulseAtTheCentreGivesNoSpinAndAtAnOffsetPointItDoes) {
    struct Case {
        const char* name;
        Shape shape;
    };
    // The box and the triangle have their centre of mass away from the body's origin, at (20, 10)
    // and (20, 20). An impulse applied at the origin by mistake would spin them, while the centred
    // circle would not show the error.
    const Case cases[] = {{"box with its corner on the origin", Shape::box(40, 20)},
                          {"centred circle", Shape::circle(15)},
                          {"triangle", Shape::polygon({{20, 0}, {40, 30}, {0, 30}})}};
    for (const Case& c : cases) {
        Space space;
        space.setGravity({0, 0});
        auto centred = makeBody(BodyType::Dynamic, c.shape, {100, 100});
        auto offset = makeBody(BodyType::Dynamic, c.shape, {300, 100});
        space.add(centred);
        space.add(offset);
        centred->applyImpulse({0, -1000});
        // The lever is (10, 0) and the impulse (0, -1000), so the turning impulse is 10 * -1000 =
        // -10000, which makes the angular velocity negative.
        offset->applyImpulseAt({0, -1000}, offset->centreOfMass() + Vec2{10, 0});
        EXPECT_EQ(centred->angularVelocity(), 0.0) << c.name;
        EXPECT_LT(offset->angularVelocity(), 0.0)
            << c.name << ": pushed up right of the centre turns it back";
        // Both bodies have the same mass, so the same impulse gives the same linear velocity. The
        // spin comes on top and takes nothing from it.
        EXPECT_NEAR(centred->velocity().y, offset->velocity().y, 1e-9) << c.name;
        run(space, 10);
        EXPECT_NEAR(centred->angle(), 0.0, 1e-12) << c.name;
        EXPECT_LT(offset->angle(), 0.0) << c.name;
    }
}

TEST(Body, LockedRotationSurvivesAChangeOfShapes) {
    Space space;
    space.setGravity({0, 0});
    auto body = makeBody(BodyType::Dynamic, Shape::box(40, 20), {100, 100});
    body->setAngle(0.3);
    space.add(body);
    body->setRotationLocked(true);
    // New shapes bring a new mass and a new resistance to turning. The lock has to outlast that
    // recalculation, both when the shapes are replaced and when one is added.
    ASSERT_TRUE(body->replaceShapes({Shape::box(80, 30)}));
    body->addShape(Shape::circle(10, {0, 40}));
    // Two ways to start a spin are tried under the lock: an impulse 30 to the right of the centre
    // and a directly set angular velocity. Neither may turn the body from 0.3.
    body->applyImpulseAt({0, -5000}, body->centreOfMass() + Vec2{30, 0});
    body->setAngularVelocity(4.0);
    run(space, 30);
    EXPECT_NEAR(body->angle(), 0.3, 1e-12);
    EXPECT_EQ(body->angularVelocity(), 0.0);
    EXPECT_LT(body->velocity().y, 0.0) << "the impulse still moves it";

    body->setRotationLocked(false);
    // With the lock off the same impulse turns the body again: 30 * -5000 is negative, so the
    // angle drops below 0.3.
    body->applyImpulseAt({0, -5000}, body->centreOfMass() + Vec2{30, 0});
    run(space, 5);
    EXPECT_LT(body->angle(), 0.3);
}

TEST(Body, KinematicBodyMovesAtItsSetVelocity) {
    Space space;
    auto body = makeBody(BodyType::Kinematic, Shape::box(50, 20), {10, 20});
    auto floor = makeBody(BodyType::Static, Shape::box(1000, 20), {-100, 40});
    space.add(body);
    space.add(floor);
    ASSERT_TRUE(body->setVelocity({300, -60}));
    body->applyImpulse({0, -100000});  // impulses and gravity do not move it
    run(space, 60);
    // Sixty ticks make one second, so x goes from 10 to 10 + 300 = 310 and y from 20 to 20 - 60 =
    // -40.
    EXPECT_NEAR(body->position().x, 310.0, 1e-6);
    EXPECT_NEAR(body->position().y, -40.0, 1e-6);
    EXPECT_EQ(body->velocity(), (Vec2{300, -60}));
}

TEST(Body, GravityCanBeSwitchedOffForOneBody) {
    Space space;
    auto floating = makeBody(BodyType::Dynamic, Shape::circle(10), {0, 0});
    auto falling = makeBody(BodyType::Dynamic, Shape::circle(10), {100, 0});
    floating->setGravityEnabled(false);
    space.add(floating);
    space.add(falling);
    // Scaling the impulse by the mass gives a speed of exactly 30 whatever the circle weighs,
    // hence x = 30 after one second.
    floating->applyImpulse({floating->mass() * 30, 0});
    run(space, 60);
    EXPECT_NEAR(floating->position().y, 0.0, 1e-9);
    EXPECT_NEAR(floating->position().x, 30.0, 1e-6);
    EXPECT_GT(falling->position().y, 200.0);
    // The switch also has to work on a body that is already in the space, in both directions.
    floating->setGravityEnabled(true);
    run(space, 10);
    EXPECT_GT(floating->position().y, 0.0);
}

TEST(Body, MassCanBeSetAndLastsUntilTheShapesChange) {
    Space space;
    space.setGravity({0, 0});
    auto body = makeBody(BodyType::Dynamic, Shape::circle(10), {0, 0});
    space.add(body);
    const double shapeMass = body->mass();
    ASSERT_TRUE(body->setMass(0.75));
    EXPECT_EQ(body->mass(), 0.75);
    // An impulse of 0.75 * 4 gives a speed of 4 only if the new mass is the one used to turn
    // impulses into velocity, not just the one mass() reports.
    body->applyImpulse({0.75 * 4, 0});
    EXPECT_NEAR(body->velocity().x, 4.0, 1e-9);

    LogCapture log;
    for (double bad : {0.0, -1.0, kNaN, kInf}) {
        EXPECT_FALSE(body->setMass(bad));
    }
    auto wall = makeBody(BodyType::Static, Shape::box(10, 10), {0, 0});
    // A static body refuses a mass even when the number is valid. With the four bad numbers above,
    // that makes the five log lines expected below.
    EXPECT_FALSE(wall->setMass(5));
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(body->mass(), 0.75);

    // The same circle is put back, so the mass is worked out from the shape again and the 0.75 set
    // by hand is dropped.
    body->replaceShapes({Shape::circle(10)});
    EXPECT_NEAR(body->mass(), shapeMass, 1e-12);
}

TEST(Body, NonFiniteValuesAreRefusedWithALogLine) {
    Space space;
    auto body = makeBody(BodyType::Dynamic, Shape::circle(10), {5, 6});
    space.add(body);
    LogCapture log;
    // One bad component is enough for a refusal, so x alone, y alone and both together are tried.
    const Vec2 bad[] = {{kNaN, 0}, {0, kInf}, {-kInf, kNaN}};
    int refusals = 0;
    for (const Vec2& v : bad) {
        EXPECT_FALSE(body->setPosition(v));
        EXPECT_FALSE(body->setVelocity(v));
        EXPECT_FALSE(body->applyImpulse(v));
        // Here the impulse is valid and only the point of application is bad, so the point needs a
        // check of its own.
        EXPECT_FALSE(body->applyImpulseAt({1, 1}, v));
        EXPECT_FALSE(body->applyForce(v));
        refusals += 5;
    }
    EXPECT_FALSE(body->setAngle(kNaN));
    EXPECT_FALSE(body->setAngularVelocity(kInf));
    refusals += 2;
    // Finite but overflowing: a velocity of 1e308 * 1e308 / mass is not finite.
    body->setVelocity({1e308, 0});
    // The circle weighs about 0.31, so 1e308 divided by it already exceeds the largest double,
    // about 1.8e308. The check therefore has to look at the resulting velocity, since both inputs
    // are finite.
    EXPECT_FALSE(body->applyImpulse({1e308, 0}));
    ++refusals;
    // Three vectors with five calls each, two angular calls and the overflowing impulse make 18
    // refusals, one line for each. Setting the velocity to 1e308 is accepted and logs nothing.
    EXPECT_EQ(static_cast<int>(log.lines().size()), refusals);
    EXPECT_EQ(body->position(), (Vec2{5, 6}));
    // The accepted velocity of 1e308 is still in place. It is cleared so that the steps below show
    // only whether a refused value has leaked into the body.
    body->setVelocity({0, 0});
    run(space, 2);
    EXPECT_TRUE(body->position().isFinite());
}

TEST(Body, ShapesWithBadSizesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        Shape shape;
    };
    Material noDensity;
    noDensity.density = 0.0;
    // The last two cases have finite sizes, but their area does not fit a double: 1e200 * 1e200 is
    // 1e400, which overflows to infinity and takes the mass with it.
    const Case cases[] = {
        {"zero radius", Shape::circle(0)},
        {"negative radius", Shape::circle(-3)},
        {"NaN radius", Shape::circle(kNaN)},
        {"infinite centre", Shape::circle(3, {kInf, 0})},
        {"two points", Shape::polygon({{0, 0}, {10, 0}})},
        {"collinear points", Shape::polygon({{0, 0}, {10, 0}, {20, 0}})},
        {"NaN point", Shape::polygon({{0, 0}, {10, kNaN}, {0, 10}})},
        {"zero-width box", Shape::box(0, 10)},
        {"material without density", Shape::circle(5).with(noDensity)},
        {"so large its mass is not finite", Shape::circle(1e200)},
        {"polygon so large its mass is not finite", Shape::box(1e200, 1e200)},
    };
    for (const Case& c : cases) {
        Space space;
        auto body = makeBody(BodyType::Dynamic, Shape::circle(10), {0, 0});
        space.add(body);
        const double mass = body->mass();
        LogCapture log;
        EXPECT_FALSE(body->addShape(c.shape)) << c.name;
        // The first shape of the list is valid and the second is not. The whole call must fail
        // before anything is swapped, or the body would be left with the small circle alone.
        EXPECT_FALSE(body->replaceShapes({Shape::circle(4), c.shape})) << c.name;
        EXPECT_EQ(log.lines().size(), 2u) << c.name;
        EXPECT_EQ(body->shapes().size(), 1u) << c.name;
        EXPECT_EQ(body->mass(), mass) << c.name;
        // Stepping afterwards shows that a refused shape has left nothing behind that upsets the
        // space.
        run(space, 2);
    }
}

TEST(Body, PolygonPointsMayWindEitherWay) {
    Space space;
    auto floor = makeBody(BodyType::Static, Shape::box(400, 20), {0, 100});
    space.add(floor);
    auto clockwise =
        makeBody(BodyType::Dynamic, Shape::polygon({{0, 0}, {30, 0}, {30, 30}, {0, 30}}), {50, 0});
    // The same square as above with its corners listed in the opposite order, which flips the sign
    // of its computed area. Neither its mass nor its collisions may depend on that sign.
    auto counter =
        makeBody(BodyType::Dynamic, Shape::polygon({{0, 0}, {0, 30}, {30, 30}, {30, 0}}), {150, 0});
    space.add(clockwise);
    space.add(counter);
    run(space, 120);
    for (const auto& body : {clockwise, counter}) {
        EXPECT_NEAR(body->bounds().bottom, 100.0, 1.0) << "rests on the floor";
    }
}

TEST(Body, AlignMovesTheOriginOntoTheCentreOfMassAndKeepsTheShapeInPlace) {
    auto body = makeBody(BodyType::Dynamic, Shape::box(64, 32), {100, 200});
    // The origin of a box is its top-left corner, so the centre of mass lies at half its size,
    // (32, 16), and in the world at (100 + 32, 200 + 16).
    EXPECT_EQ(body->localCentreOfMass(), (Vec2{32, 16}));
    EXPECT_EQ(body->centreOfMass(), (Vec2{132, 216}));
    const Bounds before = body->bounds();
    // The origin moves by (32, 16) and the shape moves back by as much in local coordinates, so
    // the two cancel and the bounds stay where they were.
    body->alignToCentreOfMass();
    EXPECT_EQ(body->position(), (Vec2{132, 216}));
    EXPECT_EQ(body->localCentreOfMass(), (Vec2{0, 0}));
    const Bounds after = body->bounds();
    EXPECT_NEAR(after.left, before.left, 1e-9);
    EXPECT_NEAR(after.top, before.top, 1e-9);
    EXPECT_NEAR(after.right, before.right, 1e-9);
    EXPECT_NEAR(after.bottom, before.bottom, 1e-9);
    // Now centred: placing it at (132, 386) centres the box there.
    body->setPosition({132, 386});
    EXPECT_NEAR(body->bounds().left, 100, 1e-9);
    EXPECT_NEAR(body->bounds().top, 370, 1e-9);
}

TEST(Body, AngleTurnsAboutTheOriginAndBoundsFollow) {
    struct Case {
        double angle;
        Bounds expected;
    };
    // A 64 x 32 box with its top-left corner on the origin (100, 200), turned clockwise on screen.
    const Case cases[] = {
        {0.0, {100, 200, 164, 232}},
        {std::numbers::pi / 2, {68, 200, 100, 264}},
        {std::numbers::pi, {36, 168, 100, 200}},
    };
    for (const Case& c : cases) {
        Space space;
        auto body = makeBody(BodyType::Dynamic, Shape::box(64, 32), {100, 200});
        space.add(body);
        body->setAngle(c.angle);
        // The origin is the pivot, not the centre of mass, so the position must not move however
        // far the body turns.
        EXPECT_NEAR(body->position().x, 100, 1e-9);
        EXPECT_NEAR(body->position().y, 200, 1e-9);
        const Bounds b = body->bounds();
        EXPECT_NEAR(b.left, c.expected.left, 1e-9) << c.angle;
        EXPECT_NEAR(b.top, c.expected.top, 1e-9) << c.angle;
        EXPECT_NEAR(b.right, c.expected.right, 1e-9) << c.angle;
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-9) << c.angle;
    }
}

TEST(Body, ReplacingShapesWhileInTheSpaceResizesTheBody) {
    Space space;
    auto floor = makeBody(BodyType::Static, Shape::box(400, 20), {0, 200});
    auto box = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 180});
    space.add(floor);
    space.add(box);
    run(space, 30);
    const Vec2 origin = box->position();
    // Grown upwards and to both sides, so that its bottom stays on the floor.
    ASSERT_TRUE(box->replaceShapes({Shape::polygon({{-20, -40}, {40, -40}, {40, 20}, {-20, 20}})}));
    // The new polygon measures 60 x 60, and 3600 at the default density of 0.001 gives 3.6.
    EXPECT_NEAR(box->mass(), 3.6, 1e-12);
    // The local centre of mass goes from (10, 10) to (10, -10). The reported position is that of
    // the origin and must not follow it.
    EXPECT_EQ(box->position(), origin) << "the origin stays";
    run(space, 120);
    EXPECT_NEAR(box->bounds().bottom, 200.0, 1.0);
    // A width still near 60 shows that the grown box lies flat and has not tipped over.
    EXPECT_NEAR(box->bounds().width(), 60.0, 0.5);
    EXPECT_TRUE(touches(*box, *floor, ContactKind::Collision));
}

TEST(Body, LockedMovementHoldsTheBodyWhileItStaysDynamic) {
    Space space;
    auto box = makeBody(BodyType::Dynamic, Shape::box(40, 40), {100, 100});
    auto ball = makeBody(BodyType::Dynamic, Shape::circle(10), {120, 40});
    space.add(box);
    space.add(ball);
    box->setMovementLocked(true);
    // Both an impulse and a set velocity are tried against the lock. The position is compared
    // exactly below, so not even a small drift or a push from the ball is allowed.
    box->applyImpulse({500, -500});
    box->setVelocity({50, 0});
    run(space, 90);
    EXPECT_EQ(box->type(), BodyType::Dynamic);
    EXPECT_EQ(box->position(), (Vec2{100, 100}));
    EXPECT_NEAR(ball->bounds().bottom, 100.0, 1.0) << "the ball rests on the locked box";
    box->setMovementLocked(false);
    run(space, 10);
    EXPECT_GT(box->position().y, 100.0);
}

TEST(Body, TypeCanChangeWhileInTheSpace) {
    Space space;
    auto body = makeBody(BodyType::Static, Shape::box(20, 20), {0, 0});
    space.add(body);
    run(space, 5);
    EXPECT_EQ(body->position(), (Vec2{0, 0}));
    body->setType(BodyType::Dynamic);
    // A body that becomes dynamic gets its mass from the shapes it already has: 20 * 20 * 0.001 =
    // 0.4.
    EXPECT_NEAR(body->mass(), 0.4, 1e-12);
    run(space, 5);
    EXPECT_GT(body->position().y, 0.0);
    body->setType(BodyType::Kinematic);
    // This replaces the falling speed left over from the dynamic phase. With gravity no longer
    // acting either, y stays put.
    body->setVelocity({10, 0});
    const double y = body->position().y;
    run(space, 6);
    EXPECT_NEAR(body->position().y, y, 1e-9);
    EXPECT_NEAR(body->velocity().x, 10.0, 1e-12);
}

// Alike for a body updated by the engine and for one without gravity, which the adapter updates itself:
// the force and its turn act through one step, then they are spent.
TEST(Body, ForceActsThroughTheWholeNextStep) {
    for (bool ownUpdate : {false, true}) {
        // The engine's velocity update clears the force when it has used it. With three substeps
        // the force must be there for each of them, or the body would get only a third of the
        // speed.
        for (int substeps : {1, 3}) {
            SCOPED_TRACE(std::to_string(substeps) + (ownUpdate ? " substeps, gravity off" : " substeps"));
            Space space;
            space.setGravity({0, 0});
            auto body = makeBody(BodyType::Dynamic, Shape::circle(10), {0, 0});
            body->setGravityEnabled(!ownUpdate);
            space.add(body);
            const double m = body->mass();
            const double moment = m * 10 * 10 / 2;
            // The lever is 50 upwards, as the moment of a disc of radius 10 is 50 * m. The force m
            // * 60 then gives a torque of 3000 * m and an angular acceleration of 60. Over a tick
            // of 1/60 second both the speed and the spin come to 1.
            ASSERT_TRUE(body->applyForceAt({m * 60.0, 0}, body->centreOfMass() + Vec2{0, -moment / m}));
            space.step(kTick, substeps);
            EXPECT_NEAR(body->velocity().x, 1.0, 1e-9);
            EXPECT_NEAR(body->angularVelocity(), 1.0, 1e-9);
            space.step(kTick, substeps);
            EXPECT_NEAR(body->velocity().x, 1.0, 1e-9) << "spent after one step";
            EXPECT_NEAR(body->angularVelocity(), 1.0, 1e-9);
        }
    }
}

TEST(Body, LinksBackToItsElementWithoutKeepingItAlive) {
    struct Element : platform::physics::BodyOwner {
        explicit Element(int id) : id(id) {}
        int id;
    };
    struct Other : platform::physics::BodyOwner {};
    auto body = Body::create(BodyType::Dynamic);
    EXPECT_EQ(body->owner(), nullptr);
    auto element = std::make_shared<Element>(7);
    body->setOwner(element);
    ASSERT_NE(body->owner<Element>(), nullptr);
    EXPECT_EQ(body->owner<Element>()->id, 7);
    // The typed lookup checks the real type of the owner and gives null on a mismatch, so a caller
    // must test the result before using it.
    EXPECT_EQ(body->owner<Other>(), nullptr) << "an element of another type is not taken for one";
    std::weak_ptr<Element> watch = element;
    element.reset();
    // The body holds only a weak link, so dropping the last handle destroys the element and
    // owner() turns null by itself.
    EXPECT_TRUE(watch.expired()) << "the body does not own its element";
    EXPECT_EQ(body->owner(), nullptr);
}

}  // namespace

// The adapter moves bodies with its own copies of the engine's updates: they must give the engine's
// results to the last bit, or every play would change.
TEST(Body, OwnUpdatesGiveTheEnginesResultsToTheLastBit) {
    struct Case {
        cpVect cog, p, v, vBias, f;
        double a, w, wBias, t, dt;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {100, 200}, {30, -40}, {0, 0}, {0, 0}, 0, 0, 0, 0, 1.0 / 120},
        {{3.25, -7.5},
         {-512.125, 1e3},
         {812.3, 19.01},
         {1.5, -2.25},
         {4000, -9000},
         2.9,
         -13.7,
         0.31,
         52,
         1.0 / 120},
        {{-11, 0.1}, {1e-3, -4e5}, {-0.07, 1e4}, {-30, 7}, {-1, 1}, -40.2, 1e2, -5, -3e3, 1.0 / 60},
        {{0.5, 0.5}, {7, 7}, {1e-9, -1e-9}, {0, 1e-7}, {0, 0}, 1e3, 1e-6, 0, 0, 1.0 / 240},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        auto body = makeBody(BodyType::Dynamic, Shape::circle(10), {0, 0});
        body->setGravityEnabled(false);  // the adapter's own velocity update
        cpBody* own = platform::physics::EngineAccess::body(*body);
        // The fields are written directly, past the setters, so that biases, force and torque can
        // take values the Body interface gives no direct way to set.
        own->cog = c.cog;
        own->p = c.p;
        own->v = c.v;
        own->v_bias = c.vBias;
        own->f = c.f;
        own->a = c.a;
        own->w = c.w;
        own->w_bias = c.wBias;
        own->t = c.t;
        // A plain copy gives both sides the same mass, moment and starting state. It also copies
        // the engine's internal pointers, so it is only handed to the two update functions and
        // never added to a space.
        cpBody engine = *own;
        // Both sides update position before velocity. The order matters because the position
        // update reads the old velocity and clears the bias velocities.
        own->position_func(own, c.dt);
        cpBodyUpdatePosition(&engine, c.dt);
        // The two calls get different gravity on purpose. The body has gravity switched off, so
        // its own update must ignore the 500 and match the engine's result for zero gravity.
        own->velocity_func(own, cpv(0, 500), 0.99, c.dt);
        cpBodyUpdateVelocity(&engine, cpvzero, 0.99, c.dt);
        // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 for equal.
        EXPECT_EQ(std::memcmp(&own->p, &engine.p, sizeof engine.p), 0);
        EXPECT_EQ(std::memcmp(&own->a, &engine.a, sizeof engine.a), 0);
        EXPECT_EQ(std::memcmp(&own->transform, &engine.transform, sizeof engine.transform), 0);
        EXPECT_EQ(std::memcmp(&own->v, &engine.v, sizeof engine.v), 0);
        EXPECT_EQ(std::memcmp(&own->w, &engine.w, sizeof engine.w), 0);
        EXPECT_TRUE(own->v_bias.x == 0 && own->v_bias.y == 0 && own->w_bias == 0);
        EXPECT_TRUE(own->f.x == 0 && own->f.y == 0 && own->t == 0);
    }
}
