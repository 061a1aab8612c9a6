// The contact scan, its matching rules and the reactions' numbers.
#include "physicsworld/PhysicsWorldFixture.h"

namespace physics_test {
namespace {

using physics::BodyType;
using physics::Vec2;

TEST(PhysicsNumbers, BlastImpulseByDistanceAndPower) {
    const double nan = std::nan("");
    struct Case {
        double distance, power, expected;
    };
    const std::vector<Case> cases = {
        {0, 50000, 0}, {5, 50000, 2500}, {10, 50000, 5000}, {100, 50000, 500}, {140, 50000, 357.142857},
        {10, 0, 5000}, {10, nan, 5000},  {10, 20000, 2000},
    };
    for (const auto& c : cases) {
        const Vec2 i =
            PhysicsWorld::blastImpulse({300 + c.distance * 0.6, 400 + c.distance * 0.8}, {300, 400}, c.power);
        EXPECT_NEAR(i.length(), c.expected, 1e-3) << c.distance << " " << c.power;
        if (c.distance > 0) {
            EXPECT_GT(i.x, 0);  // away from the centre
            EXPECT_GT(i.y, 0);
        }
    }
}

TEST(PhysicsNumbers, KinematicBrakeCutsToThousandths) {
    const double dt = 1.0 / 60;
    struct Case {
        double v, expected;
    };
    for (const auto& c :
         std::vector<Case>{{100, 98.333}, {-100, -98.333}, {0.001, 0}, {-0.001, 0}, {0, 0}, {1, 0.983}})
        EXPECT_DOUBLE_EQ(PhysicsWorld::brake(c.v, dt), c.expected) << c.v;
}

TEST(PhysicsNumbers, BounceGrowsByTensOfMassAndWindBlowsAwayFromTheElement) {
    for (auto [mass, impulse] : std::vector<std::pair<double, double>>{{9.99, 1000}, {10, 2000}, {25, 3000}})
        EXPECT_EQ(PhysicsWorldModel::bounceImpulse(mass), impulse);
    EXPECT_EQ(PhysicsWorldModel::bounceImpulse(INFINITY), 1000);
    struct Case {
        double deg;
        Vec2 push;
    };
    for (const auto& c :
         std::vector<Case>{{0, {-130, 0}}, {90, {0, -130}}, {-90, {0, 130}}, {180, {130, 0}}}) {
        const Vec2 p = PhysicsWorldModel::windPush(130, c.deg * kPi / 180);
        EXPECT_NEAR(p.x, c.push.x, 1e-9) << c.deg;
        EXPECT_NEAR(p.y, c.push.y, 1e-9) << c.deg;
    }
    const Vec2 nanAngle = PhysicsWorldModel::windPush(130, std::nan(""));
    EXPECT_TRUE(nanAngle.isFinite());
}

class PhysicsReactionsTest : public PhysicsWorldFixture {
  public:
    // A ball resting on a static block, the two records' collision groups given.
    std::pair<std::shared_ptr<TestElement>, std::shared_ptr<TestElement>> ballOnBlock(
        std::vector<ElementGroup> ballGroups, std::vector<ElementGroup> blockGroups) {
        auto blockRecord = record("rect", BodyType::Static, 0, 500, 400, 40);
        blockRecord->setArrFilterCollisionGroups(std::move(blockGroups));
        auto ballRecord = record("circle", BodyType::Dynamic, 180, 460, 40, 40);
        ballRecord->setArrFilterCollisionGroups(std::move(ballGroups));
        auto block = add(blockRecord, true);
        auto ball = add(ballRecord, true);
        return {ball, block};
    }
};

// Per tick a resting ball is matched once (the static block lists no contacts of its own); each shared id
// above 0 is one round, and ids 0 and -1 never match.
TEST_F(PhysicsReactionsTest, GroupsMatchOnSharedIdsAboveZeroOncePerPair) {
    struct Case {
        std::vector<ElementGroup> ball, block;
        int roundsPerTick;
    };
    const std::vector<Case> cases = {
        {{{1, {"activate"}}}, {{1, {}}}, 1}, {{{1, {"activate"}}, {2, {"activate"}}}, {{2, {}}, {1, {}}}, 2},
        {{{0, {"activate"}}}, {{0, {}}}, 0}, {{{-1, {"activate"}}}, {{-1, {}}}, 0},
        {{{3, {"activate"}}}, {{4, {}}}, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto [ball, block] = ballOnBlock(cases[i].ball, cases[i].block);
        tick(40);  // settled
        const int before = ball->counting->activations;
        tick(10);
        EXPECT_EQ(ball->counting->activations - before, 10 * cases[i].roundsPerTick);
        EXPECT_EQ(block->counting->activations, 0);
        bus().sendNotification("clear_physics_world");
        field->clearLevel();
        tick();
    }
}

// A box standing across two blocks matches one group with each; the reaction list each match writes is
// the one its reaction runs, within the same tick.
TEST_F(PhysicsReactionsTest, EachMatchRunsTheReactionListItWrote) {
    for (int g : {1, 2}) {
        auto r = record("rect", BodyType::Static, g == 1 ? 0 : 200, 500, 200, 40);
        r->setArrFilterCollisionGroups(std::vector<ElementGroup>{{g, {}}});
        add(r);
    }
    auto boxRecord = record("rect", BodyType::Dynamic, 150, 458, 100, 40);
    boxRecord->setArrFilterCollisionGroups(std::vector<ElementGroup>{{1, {"activate"}}, {2, {"include"}}});
    auto box = add(boxRecord, true);
    tick(40);  // settled
    ASSERT_EQ(box->arrBodies().front()->contacts().size(), 2u);
    box->setIncludeForce(false);
    const int before = box->counting->activations;
    tick(10);
    EXPECT_EQ(box->counting->activations - before, 10) << "activated by the first block only";
    EXPECT_TRUE(box->includeForce()) << "included by the second";
}

TEST_F(PhysicsReactionsTest, SidesSharingAReactionNameDoNothingAndAnEmptyListNeverBlocks) {
    auto [ball, block] = ballOnBlock({{1, {"activate", "impulse"}}}, {{1, {"impulse"}}});
    tick(40);
    EXPECT_EQ(ball->counting->activations, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PhysicsReactionsTest, ARemoveReactionDestroysMidScanAndLaterContactsAreSkipped) {
    auto blockRecord = record("rect", BodyType::Static, 0, 500, 400, 40);
    blockRecord->setArrFilterCollisionGroups(std::vector<ElementGroup>{{1, {}}});
    add(blockRecord);
    std::vector<std::shared_ptr<TestElement>> balls;
    for (int i = 0; i < 3; ++i) {
        auto r = record("rect", BodyType::Dynamic, 100 + 41 * i, 458, 40, 40);
        r->setArrFilterCollisionGroups(std::vector<ElementGroup>{{1, {"remove"}}});
        balls.push_back(add(r));  // no adapter: "remove" destroys the element
    }
    tick(20);
    for (const auto& b : balls) {
        EXPECT_TRUE(b->isDead());
        EXPECT_FALSE(world->space()->contains(*b->arrBodies().front()));
    }
}

// A wind sensor names its element only as root: it takes part in sensor matching (the ball is blown away
// from the fan) but never in collision matching.
TEST_F(PhysicsReactionsTest, AWindSensorTakesPartInSensorMatchingOnly) {
    auto fanRecord = record("rect", BodyType::Static, 400, 300, 60, 60);
    fanRecord->setForceType("wind");
    fanRecord->setArrFilterSensorGroups(std::vector<ElementGroup>{{1, {}}});
    fanRecord->setArrFilterCollisionGroups(std::vector<ElementGroup>{{1, {}}});
    auto fan = add(fanRecord, true, "fan_on");
    ASSERT_EQ(fan->arrBodies().size(), 2u);
    EXPECT_TRUE(fan->includeForce());
    EXPECT_EQ(model->rootLeOf(fan->arrBodies()[1]), fan);
    EXPECT_FALSE(model->graphicOf(fan->arrBodies()[1]));

    auto ballRecord = record("circle", BodyType::Dynamic, 360, 310, 30, 30);
    ballRecord->setArrFilterCollisionGroups(std::vector<ElementGroup>{{1, {"activate"}}});
    ballRecord->setArrFilterSensorGroups(std::vector<ElementGroup>{{1, {"forceWind"}}});
    auto ball = add(ballRecord, true);
    tick();
    EXPECT_EQ(ball->counting->activations, 0);
    EXPECT_LT(ball->arrBodies().front()->velocity().x, -100);  // pushed to the left, away from the fan

    auto offRecord = record("rect", BodyType::Static, 400, 600, 60, 60);
    offRecord->setForceType("wind");
    auto off = add(offRecord, true, "fan");
    EXPECT_FALSE(off->includeForce());
}

// A blast sensor reaches a dynamic element of another class: impulse away from the centre, the distance
// noted, the adapter told; the exploding element is not told of its own blast.
TEST_F(PhysicsReactionsTest, ABlastPushesTellsAndNotesTheDistance) {
    auto bombRecord = record("rect", BodyType::Static, 300, 300, 20, 20);
    bombRecord->setArrFilterSensorGroups(std::vector<ElementGroup>{{2, {}}});
    auto bomb = add(bombRecord, true);
    auto boxRecord = record("rect", BodyType::Dynamic, 380, 290, 30, 30);
    boxRecord->setArrFilterSensorGroups(std::vector<ElementGroup>{{2, {"forceExlosion"}}});
    boxRecord->setPhType(BodyType::Dynamic);
    auto box = add(boxRecord, true);
    box->arrBodies().front()->setGravityEnabled(false);
    model->createExplosion(bomb, 140);
    tick();
    EXPECT_EQ(box->counting->explosions, 1);
    EXPECT_EQ(bomb->counting->explosions, 0);
    EXPECT_GT(box->arrBodies().front()->velocity().x, 0);
    EXPECT_NEAR(box->expDistCurrent(), 80, 1.0);
    EXPECT_NEAR(bomb->expDistCurrent(), 80, 1.0);
}

TEST_F(PhysicsReactionsTest, ABrakingKinematicBodySlowsByTheTickFactor) {
    auto r = record("rect", BodyType::Kinematic, 100, 100, 40, 40);
    auto e = add(r);
    e->setIsNeedToBrake(true);
    auto body = e->arrBodies().front();
    body->setVelocity({100, -100});
    tick();
    EXPECT_NEAR(body->velocity().x, 98.333, 1e-9);
    EXPECT_NEAR(body->velocity().y, -98.333, 1e-9);
    EXPECT_NEAR(e->x(), body->position().x, 1e-3);
    // A kinematic body that names no element is neither placed nor damped.
    auto bare = physics::Body::create(BodyType::Kinematic);
    bare->addShape(physics::Shape::box(10, 10));
    world->space()->add(bare);
    bare->setVelocity({100, 0});
    tick();
    EXPECT_EQ(bare->velocity().x, 100);
}

}  // namespace
}  // namespace physics_test
