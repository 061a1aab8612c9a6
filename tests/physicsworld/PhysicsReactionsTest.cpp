// The contact scan, its matching rules and the reactions' numbers.
#include <algorithm>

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
    EXPECT_EQ(ball->arrBodies().front()->velocity().x, 0)
        << "the draught found is given through the next step";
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

// Which sides of a resting ball and its block react per tick, by the names their matched groups carry:
// two lists that share a name (any name, also one no reaction knows) stop both sides; an empty list
// blocks nothing. Ids above 63 and an id given twice match as any other.
TEST_F(PhysicsReactionsTest, SharedNamesStopBothSidesWhateverTheIds) {
    struct Case {
        std::vector<ElementGroup> ball, block;
        int ballRounds, blockRounds;  // activations per tick
    };
    const std::vector<Case> cases = {
        {{{1, {"activate"}}}, {{1, {"activate"}}}, 0, 0},
        {{{1, {"activate", "explosionSelf"}}}, {{1, {"explosionSelf"}}}, 0, 0},
        {{{1, {"activate", "explosionSelf"}}}, {{1, {"explosion"}}}, 1, 0},
        {{{1, {"activate"}}}, {{1, {"include"}}, {2, {"activate"}}}, 1, 0},
        {{{2, {}}, {1, {"activate"}}}, {{1, {"activate"}}, {2, {"include"}}}, 0, 0},
        {{{2, {"activate"}}, {4, {}}}, {{4, {"activate"}}, {2, {}}}, 1, 1},
        {{{70, {"activate"}}, {2, {}}}, {{2, {}}, {70, {}}}, 1, 0},
        {{{70, {"activate"}}}, {{71, {"activate"}}}, 0, 0},
        {{{100, {"activate"}}}, {{100, {"activate"}}}, 0, 0},
        {{{3, {"activate"}}, {3, {"activate"}}}, {{3, {}}, {3, {}}}, 4, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto [ball, block] = ballOnBlock(cases[i].ball, cases[i].block);
        tick(40);  // settled
        const int ballBefore = ball->counting->activations, blockBefore = block->counting->activations;
        tick(10);
        EXPECT_EQ(ball->counting->activations - ballBefore, 10 * cases[i].ballRounds);
        EXPECT_EQ(block->counting->activations - blockBefore, 10 * cases[i].blockRounds);
        bus().sendNotification("clear_physics_world");
        field->clearLevel();
        tick();
    }
}

// After a tick each record holds the reaction list of the last pair of groups its contact matched, also
// where no reaction ran; a list set from outside holds until the next match.
TEST_F(PhysicsReactionsTest, EachRecordKeepsTheListOfItsLastMatchedGroup) {
    using Names = std::vector<std::string>;
    auto [ball, block] = ballOnBlock({{1, {"impulse", "a"}}, {5, {}}, {2, {"impulse", "b"}}},
                                     {{2, {"impulse"}}, {1, {"impulse", "c"}}});
    tick(40);
    auto ballRecord = ball->elementModel();
    auto blockRecord = block->elementModel();
    EXPECT_EQ(ballRecord->arrCollisionReactions(), (Names{"impulse", "b"}));
    EXPECT_EQ(blockRecord->arrCollisionReactions(), Names{"impulse"});
    EXPECT_EQ(ball->counting->activations, 0);
    EXPECT_TRUE(sounds.empty());
    ballRecord->setArrCollisionReactions({"outside"});
    EXPECT_EQ(ballRecord->arrCollisionReactions(), Names{"outside"});
    tick();
    EXPECT_EQ(ballRecord->arrCollisionReactions(), (Names{"impulse", "b"}));
}

// What matching worked out for a record or a body goes with it when it changes between ticks: new
// groups, a new reaction list in a group, a body naming another element.
TEST_F(PhysicsReactionsTest, ChangedGroupsAndElementsTakeEffectOnTheNextTick) {
    auto [ball, block] = ballOnBlock({{1, {"activate"}}}, {{1, {}}});
    auto ballRecord = ball->elementModel();
    auto blockRecord = block->elementModel();
    tick(40);
    auto activations = [&ball] { return ball->counting->activations; };
    int before = activations();
    tick();
    EXPECT_EQ(activations() - before, 1);

    // The block leaves group 1: nothing is shared; the ball's list stays what the last match wrote.
    blockRecord->setArrFilterCollisionGroups({{2, {}}});
    before = activations();
    tick(3);
    EXPECT_EQ(activations() - before, 0);
    EXPECT_EQ(ballRecord->arrCollisionReactions(), std::vector<std::string>{"activate"});

    // Back in group 1, and the ball's group now names a reaction the block shares: stopped.
    blockRecord->setArrFilterCollisionGroups({{1, {"impulse"}}});
    ballRecord->setArrFilterCollisionGroups({{1, {"activate", "impulse"}}});
    before = activations();
    tick(3);
    EXPECT_EQ(activations() - before, 0);
    // Two groups of one id each match the block's.
    blockRecord->setArrFilterCollisionGroups({{1, {"include"}}});
    ballRecord->setArrFilterCollisionGroups({{1, {"activate"}}, {1, {"activate"}}});
    before = activations();
    tick(3);
    EXPECT_EQ(activations() - before, 6);

    // The ball's body names another element: its record's groups and its adapter count from now on.
    auto otherRecord = record("circle", BodyType::Dynamic, 600, 100, 40, 40);
    otherRecord->setArrFilterCollisionGroups({{1, {"activate"}}, {1, {"activate"}}, {1, {"activate"}}});
    auto other = add(otherRecord, true);
    other->arrBodies().front()->setGravityEnabled(false);
    const int otherBefore = other->counting->activations;
    before = activations();
    model->setGraphic(ball->arrBodies().front(), other);
    tick(2);
    EXPECT_EQ(activations() - before, 0);
    EXPECT_EQ(other->counting->activations - otherBefore, 6);
}

// An adapter whose activation takes its element out of the level for good: the element is destroyed and
// dropped by every list that holds it, and so freed as soon as nothing else holds it.
class VanishingAdapter : public AdapterLevelElement {
  public:
    using AdapterLevelElement::AdapterLevelElement;
    void activateElement() override {
        auto le = levelElement();
        auto model = phWorldModel();
        if (!armed || !le || le->isDead() || !model)
            return;
        auto& list = model->vecPhWorldElements();
        list.erase(std::remove(list.begin(), list.end(), le), list.end());
        le->destroy(true);
        ++*count;
    }
    bool armed = false;
    std::shared_ptr<int> count = std::make_shared<int>(0);
};

// A reaction that frees an element while the scan still reads it (its record, its groups, the contacts
// of its body later in the list): the scan holds what it reads from the first reaction on. (Within a
// tick's delivery the bus keeps a removed element until the delivery ends; an update of its own has no
// such keeper.)
TEST_F(PhysicsReactionsTest, AnElementFreedByAReactionIsHeldUntilTheScanLeavesIt) {
    for (const bool blockVanishes : {true, false}) {
        SCOPED_TRACE(blockVanishes);
        // The block (listed as the ball's contact) or the ball (whose contacts the scan walks) vanishes
        // when activated; the other side's reaction runs after it, and more groups follow.
        auto blockRecord = record("rect", BodyType::Static, 0, 500, 400, 40);
        blockRecord->setArrFilterCollisionGroups(
            {{1, {blockVanishes ? "activate" : "include"}}, {2, {}}, {4, {"include"}}});
        auto ballRecord = record("circle", BodyType::Dynamic, 180, 460, 40, 40);
        ballRecord->setArrFilterCollisionGroups(
            {{1, {blockVanishes ? "include" : "activate"}}, {2, {}}, {4, {}}});
        auto block = add(blockRecord);
        auto ball = add(ballRecord);
        auto vanishing = blockVanishes ? block : ball;
        auto adapter = AdapterLevelElement::make<VanishingAdapter>(vanishing);
        vanishing->setAdapter(adapter);
        adapter->setPhWorldModel(model);
        auto count = adapter->count;
        tick(40);  // settled
        adapter->armed = true;
        std::weak_ptr<LevelElement> gone = vanishing;
        auto stays = blockVanishes ? ball : block;
        vanishing.reset();
        adapter.reset();
        blockVanishes ? block.reset() : ball.reset();
        blockRecord.reset();
        ballRecord.reset();
        world->update();
        EXPECT_EQ(*count, 1);
        EXPECT_TRUE(gone.expired()) << "the fixture frees the element";
        EXPECT_TRUE(stays->includeForce());
        bus().sendNotification("clear_physics_world");
        field->clearLevel();
        tick();
    }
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
