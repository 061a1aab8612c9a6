// Bombs: the fuse, the blast sensor, what the blast pushes and sets off, and the bomb's leaving.
#include "mainroad/MainRoadFixture.h"
#include "view/levelElements/mainroad/LevelElementSimpleExplosive.h"
#include "view/levelElements/settings/AdapterLevelElementBomb.h"

namespace mainroad_test {
namespace {

class BombsTest : public MainRoadFixture {
  public:
    void SetUp() override {
        MainRoadFixture::SetUp();
        floor();
    }
    static std::shared_ptr<AdapterLevelElementBomb> adapterOf(const std::shared_ptr<LevelElement>& e) {
        return std::dynamic_pointer_cast<AdapterLevelElementBomb>(e->adapter());
    }
};

// A tapped bomb lights once, burns two seconds, places one blast sensor of radius 140 and, one tick
// later, pushes what it reaches by the physics world's blast impulse, sets off the bomb in its reach and
// leaves, its blast shown where it stood.
TEST_F(BombsTest, ATappedBombBurnsItsFuseBlowsOnceAndLeaves) {
    auto a = bomb(200);
    auto b = bomb(300);    // 100 to the right: in reach
    auto far = bomb(600);  // 400 away: out of reach
    auto box = block(140);
    tick(30);  // settled
    tapOn(a);
    EXPECT_EQ(a->flames, 1);
    EXPECT_EQ(soundCount("AssetSound555"), 1);
    const int blastStep = stepsFor(AdapterLevelElementBomb::FUSE);
    tick(blastStep / 2);
    EXPECT_TRUE(a->explActiveted());
    const double left = adapterOf(a)->prepDelay();
    tapOn(a);  // a second tap changes nothing
    EXPECT_EQ(a->flames, 1);
    EXPECT_EQ(soundCount("AssetSound555"), 1);
    EXPECT_DOUBLE_EQ(adapterOf(a)->prepDelay(), left);
    tick(blastStep - blastStep / 2 - 1);
    EXPECT_EQ(a->arrBodies().size(), 1u) << "no sensor before the fuse has burnt";
    tick();
    ASSERT_EQ(a->arrBodies().size(), 2u);
    const auto& sensor = a->arrBodies()[1];
    ASSERT_EQ(sensor->shapes().size(), 1u);
    EXPECT_TRUE(sensor->shapes()[0].sensor);
    EXPECT_DOUBLE_EQ(sensor->shapes()[0].radius, 140);
    EXPECT_EQ(sensor->type(), BodyType::Static);
    EXPECT_TRUE(a->hasExploded());
    EXPECT_TRUE(explosions.empty());
    const auto main = a->arrBodies()[0];
    const auto boxBody = box->arrBodies()[0];
    const Vec2 before = boxBody->velocity();
    const float lastWidth = a->width();

    tick();  // the blast acts for this tick's step; the bomb leaves in the models' turn
    const Vec2 centre{a->x(), a->y() + 170};
    const Vec2 expected = PhysicsWorld::blastImpulse(boxBody->centreOfMass(), centre, 0);
    const Vec2 got = (boxBody->velocity() - before) * boxBody->mass();
    EXPECT_GT(expected.length(), 100);
    EXPECT_NEAR(got.x, expected.x, 0.05 * expected.length());
    EXPECT_NEAR(got.y, expected.y, 0.05 * expected.length() + 12 * boxBody->mass());  // + a tick of gravity
    EXPECT_LT(got.x, 0) << "pushed away from the blast";
    EXPECT_TRUE(a->isDead());
    EXPECT_FALSE(inSpace(main));
    EXPECT_FALSE(inSpace(sensor));
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0].exId, "LevelExplosionBomb");
    ASSERT_EQ(clips.size(), 1u);
    // The clip is placed from the bomb as it stood, not from the destroyed element.
    EXPECT_FLOAT_EQ(explosions[0].snapshot.width, lastWidth);
    EXPECT_FLOAT_EQ(clips[0]->x(), a->x() - lastWidth / 2);
    EXPECT_EQ(soundCount("AssetSound01"), 1);

    // The bomb in reach got a short fuse: no flame, no fuse sound, gone well before two seconds.
    EXPECT_TRUE(adapterOf(b)->activated());
    EXPECT_LE(adapterOf(b)->prepDelay(), AdapterLevelElementBomb::CHAIN_FUSE);
    tick(stepsFor(AdapterLevelElementBomb::CHAIN_FUSE) + 2);
    EXPECT_TRUE(b->isDead());
    EXPECT_EQ(b->flames, 0);
    EXPECT_EQ(soundCount("AssetSound555"), 1);
    EXPECT_EQ(explosions.size(), 2u);
    EXPECT_FALSE(far->isDead());
    EXPECT_FALSE(adapterOf(far)->activated());
}

// A blast that reaches a burning bomb cuts its fuse; two blasts in one tick still give one explosion.
TEST_F(BombsTest, ABlastCutsABurningFuseAndTwoBlastsGiveOneExplosion) {
    auto b = bomb(400);
    tick(30);
    tapOn(b);
    tick(30);
    auto adapter = adapterOf(b);
    adapter->explosionReaction();  // two blasts reach it in one tick
    adapter->explosionReaction();
    EXPECT_DOUBLE_EQ(adapter->prepDelay(), AdapterLevelElementBomb::CHAIN_FUSE);
    tick(stepsFor(AdapterLevelElementBomb::CHAIN_FUSE) - 1);
    EXPECT_EQ(b->arrBodies().size(), 1u);
    tick();
    EXPECT_EQ(b->arrBodies().size(), 2u);
    tick();
    EXPECT_TRUE(b->isDead());
    tick(10);
    EXPECT_EQ(explosions.size(), 1u);
}

// The simple explosives have no touch action: a tap does nothing, a blast sets them off.
TEST_F(BombsTest, ASimpleExplosiveGoesOnlyByABlast) {
    auto dynamite = place<LevelElementSimpleExplosive>("LevelElementSimpleExplosive", 300, 836, 64, 64);
    auto a = bomb(180);
    tick(30);
    tapOn(dynamite);
    tick(5);
    EXPECT_FALSE(adapterOf(dynamite)->activated());
    tapOn(a);
    tick(stepsFor(AdapterLevelElementBomb::FUSE) + 1 + stepsFor(AdapterLevelElementBomb::CHAIN_FUSE) + 2);
    EXPECT_TRUE(a->isDead());
    EXPECT_TRUE(dynamite->isDead());
    EXPECT_EQ(explosions.size(), 2u);
    EXPECT_EQ(soundCount("AssetSound555"), 1);
}

// A bomb whose adapter never got the physics world (a static part of a composite gets none) burns on
// without a blast instead of failing.
TEST_F(BombsTest, ABombWithoutAPhysicsWorldBurnsOnWithoutABlast) {
    auto element =
        std::make_shared<TestElement>(recordOf("LevelElementBomb", 100, 100, 80, 80), 80, 80, false);
    element->create();
    auto adapter = AdapterLevelElement::make<AdapterLevelElementBomb>(element);
    element->setAdapter(adapter);
    adapter->activateElement();
    tick(stepsFor(AdapterLevelElementBomb::FUSE) + 5);
    EXPECT_TRUE(adapter->activated());
    EXPECT_TRUE(element->explActiveted());
    EXPECT_FALSE(element->hasExploded());
    EXPECT_TRUE(explosions.empty());
    element->destroy(true);
}

}  // namespace
}  // namespace mainroad_test
