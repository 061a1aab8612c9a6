#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A wheel in the space, moving and turning.
struct Moving {
    Space space;
    std::shared_ptr<Body> body = makeBody(BodyType::Dynamic, Shape::circle(10), {0, 0});
    explicit Moving(Vec2 gravity) {
        space.setGravity(gravity);
        space.add(body);
        body->setVelocity({200, -80});
        body->setAngularVelocity(6);
    }
};

}  // namespace

TEST(Damping, ABodyKeepsItsShareASecondWhateverTheTickAndSubsteps) {
    struct Case {
        double tick;
        int substeps;
    };
    const Case cases[] = {{1.0 / 60, 1}, {1.0 / 60, 4}, {1.0 / 30, 1}, {1.0 / 120, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tick " << c.tick << ", substeps " << c.substeps);
        Moving m({0, 0});
        ASSERT_TRUE(m.body->setVelocityKeptPerSecond(0.5));
        ASSERT_TRUE(m.body->setSpinKeptPerSecond(0.25));
        const int ticks = static_cast<int>(std::lround(1.0 / c.tick));
        for (int i = 0; i < ticks; ++i) {
            m.space.step(c.tick, c.substeps);
        }
        EXPECT_NEAR(m.body->velocity().x, 100.0, 1e-6);
        EXPECT_NEAR(m.body->velocity().y, -40.0, 1e-6);
        EXPECT_NEAR(m.body->angularVelocity(), 1.5, 1e-6);
        // The way covered is that of a velocity falling off as 0.5^t: 200 * 0.5 / ln 2 over the second.
        EXPECT_NEAR(m.body->position().x, 100.0 / std::log(2.0), 2.0);
        // Another second halves the velocity again.
        for (int i = 0; i < ticks; ++i) {
            m.space.step(c.tick, c.substeps);
        }
        EXPECT_NEAR(m.body->velocity().x, 50.0, 1e-6);
    }
}

TEST(Damping, AShareChangedOrAStepOfAnotherLengthTakesEffectAtOnce) {
    Moving m({0, 0});
    ASSERT_TRUE(m.body->setVelocityKeptPerSecond(0.5));
    ASSERT_TRUE(m.body->setSpinKeptPerSecond(0.5));
    run(m.space, 60, 2);
    ASSERT_NEAR(m.body->velocity().x, 100.0, 1e-6);
    ASSERT_TRUE(m.body->setVelocityKeptPerSecond(0.25));
    for (int i = 0; i < 30; ++i) {
        m.space.step(1.0 / 30, 1);
    }
    EXPECT_NEAR(m.body->velocity().x, 25.0, 1e-6);
    EXPECT_NEAR(m.body->angularVelocity(), 1.5, 1e-6) << "the spin keeps its own share";
    EXPECT_NEAR(m.body->velocityKeptOver(2.0), 0.0625, 1e-12);
}

TEST(Damping, WorksTogetherWithGravitySwitchedOff) {
    Moving m({0, 500});
    ASSERT_TRUE(m.body->setVelocityKeptPerSecond(0.5));
    m.body->setGravityEnabled(false);
    run(m.space, 60, 2);
    EXPECT_NEAR(m.body->velocity().x, 100.0, 1e-6);
    EXPECT_NEAR(m.body->velocity().y, -40.0, 1e-6);  // no pull: only the damping acts
    // The damping lasts when gravity comes back: the fall tends to the speed at which the pull and the drag
    // balance, g / -ln(kept), far below the 500 more a second of a free fall.
    m.body->setGravityEnabled(true);
    run(m.space, 600, 2);
    EXPECT_NEAR(m.body->velocity().y, 500.0 / std::log(2.0), 5.0);
    EXPECT_NEAR(m.body->velocity().x, 0.0, 0.1);
    // And switching the damping off leaves gravity off where it was switched off.
    m.body->setGravityEnabled(false);
    ASSERT_TRUE(m.body->setVelocityKeptPerSecond(1));
    const Vec2 v = m.body->velocity();
    run(m.space, 60, 2);
    EXPECT_NEAR(m.body->velocity().x, v.x, 1e-9);
    EXPECT_NEAR(m.body->velocity().y, v.y, 1e-9);
}

TEST(Damping, BodiesWithoutItMoveAsBefore) {
    Moving plain({0, 500});
    Moving reset({0, 500});
    EXPECT_EQ(plain.body->velocityKeptPerSecond(), 1.0);
    EXPECT_EQ(plain.body->spinKeptPerSecond(), 1.0);
    ASSERT_TRUE(reset.body->setVelocityKeptPerSecond(0.1));
    ASSERT_TRUE(reset.body->setSpinKeptPerSecond(0.1));
    ASSERT_TRUE(reset.body->setVelocityKeptPerSecond(1));
    ASSERT_TRUE(reset.body->setSpinKeptPerSecond(1));
    run(plain.space, 60, 3);
    run(reset.space, 60, 3);
    EXPECT_NEAR(plain.body->velocity().x, 200.0, 1e-9);
    EXPECT_NEAR(plain.body->velocity().y, -80.0 + 500.0, 1e-6);
    EXPECT_NEAR(plain.body->angularVelocity(), 6.0, 1e-9);
    EXPECT_EQ(reset.body->position(), plain.body->position());
    EXPECT_EQ(reset.body->velocity(), plain.body->velocity());
    EXPECT_EQ(reset.body->angle(), plain.body->angle());

    // A kinematic body keeps the velocity it is given, damping or not.
    auto kinematic = makeBody(BodyType::Kinematic, Shape::box(20, 20), {0, 100});
    plain.space.add(kinematic);
    ASSERT_TRUE(kinematic->setVelocityKeptPerSecond(0.5));
    kinematic->setVelocity({50, 0});
    run(plain.space, 60);
    EXPECT_EQ(kinematic->velocity(), (Vec2{50, 0}));
}

TEST(Damping, SharesOutsideZeroToOneAreRefusedWithALogLine) {
    Moving m({0, 0});
    ASSERT_TRUE(m.body->setVelocityKeptPerSecond(0.8));
    ASSERT_TRUE(m.body->setSpinKeptPerSecond(0.7));
    LogCapture log;
    const double bad[] = {kNaN, kInf, -kInf, -0.01, 1.01};
    for (double kept : bad) {
        EXPECT_FALSE(m.body->setVelocityKeptPerSecond(kept));
        EXPECT_FALSE(m.body->setSpinKeptPerSecond(kept));
    }
    EXPECT_EQ(log.lines().size(), 2 * std::size(bad));
    EXPECT_EQ(m.body->velocityKeptPerSecond(), 0.8);
    EXPECT_EQ(m.body->spinKeptPerSecond(), 0.7);
    // Both ends of the range are shares: 0 stops the body at its next step.
    EXPECT_TRUE(m.body->setVelocityKeptPerSecond(0));
    EXPECT_TRUE(m.body->setSpinKeptPerSecond(0));
    run(m.space, 1);
    EXPECT_EQ(m.body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(m.body->angularVelocity(), 0.0);
    EXPECT_EQ(log.lines().size(), 2 * std::size(bad));
}
