// Mines: idle, arming run, the pending explosion and its countdown.
#include "mainroad/MainRoadFixture.h"
#include "view/levelElements/mainroad/LevelElementMine.h"
#include "view/levelElements/settings/AdapterLevelElementBomb.h"
#include "view/levelElements/settings/AdapterLevelElementMine.h"

namespace mainroad_test {
namespace {

constexpr int kMineFrames = 69;

class MinesTest : public MainRoadFixture {
  public:
    void SetUp() override {
        MainRoadFixture::SetUp();
        floor();
    }
    std::shared_ptr<LevelElementMine> mine(double x) {
        return place<LevelElementMine>("LevelElementMine", x, 900 - 64, 88, 64, kMineFrames);
    }
    static std::shared_ptr<AdapterLevelElementMine> adapterOf(const std::shared_ptr<LevelElementMine>& m) {
        return std::dynamic_pointer_cast<AdapterLevelElementMine>(m->adapter());
    }
    // Ticks until the mine has placed its blast sensor; -1 when it does not within `limit`.
    int ticksToSensor(const std::shared_ptr<LevelElementMine>& m, int limit) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (m->arrBodies().size() == 2)
                return i;
        }
        return -1;
    }
};

// Idle, the picture loops over its first 50 frames. Switched on, the mine arms: its sound, the arming run
// from frame 51 held on the last frame, and its blast half a second after that frame; then it leaves with
// its blast shown. A mine never marks itself lit or exploded, and reads its force as off.
TEST_F(MinesTest, AnArmedMineRunsItsArmingAndGoesOffHalfASecondAfterIt) {
    auto m = mine(300);
    EXPECT_DOUBLE_EQ(m->widthStart(), 80);
    EXPECT_DOUBLE_EQ(m->heightStart(), 59);
    for (int i = 0; i < 100; ++i) {
        tick();
        ASSERT_LT(m->content()->currentFrame(), LevelElementMine::IDLE_FRAMES);
    }
    model->includeElement(m);  // the reaction "include", or a run-time creation switched on
    EXPECT_FALSE(m->includeForce());
    EXPECT_EQ(soundCount("AssetSound11"), 1);
    EXPECT_EQ(m->content()->currentFrame(), LevelElementMine::ARMING_FRAME);
    model->activateElement(m);  // arming twice changes nothing
    EXPECT_EQ(soundCount("AssetSound11"), 1);
    int lastFrameAt = -1;
    for (int i = 1; i <= 120 && lastFrameAt < 0; ++i) {
        tick();
        if (m->content()->currentFrame() == kMineFrames - 1)
            lastFrameAt = i;
    }
    ASSERT_GT(lastFrameAt, 30) << "the run of 18 frames at 31 frames per second";
    const int sensorAfter = ticksToSensor(m, 120);
    EXPECT_NEAR(sensorAfter, stepsFor(AdapterLevelElementMine::ARMING_DELAY), 1);
    EXPECT_EQ(m->content()->currentFrame(), kMineFrames - 1) << "held on its last frame";
    EXPECT_DOUBLE_EQ(m->arrBodies()[1]->shapes()[0].radius, AdapterLevelElementBomb::BLAST_RADIUS);
    EXPECT_TRUE(explosions.empty());
    tick();
    EXPECT_TRUE(m->isDead());
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0].exId, "LevelExplosionBomb");
    EXPECT_FALSE(m->explActiveted());
    EXPECT_FALSE(m->hasExploded());
}

// A blast reaching an idle mine leaves it on the field, waiting; armed later, it goes off half a second
// after the arming, without waiting for its run to end.
TEST_F(MinesTest, AMineReachedWhileIdleWaitsUntilArmedThenGoesOffHalfASecondLater) {
    auto b = bomb(180);
    auto m = mine(300);
    tick(30);
    tapOn(b);
    tick(stepsFor(AdapterLevelElementBomb::FUSE) + 1);
    ASSERT_TRUE(b->isDead());
    EXPECT_TRUE(adapterOf(m)->needExplode());
    tick(120);
    EXPECT_FALSE(m->isDead()) << "never armed, it never goes off";
    EXPECT_EQ(m->arrBodies().size(), 1u);
    model->activateElement(m);
    const int sensorAfter = ticksToSensor(m, 120);
    EXPECT_NEAR(sensorAfter, stepsFor(AdapterLevelElementMine::ARMING_DELAY), 1);
    EXPECT_LT(m->content()->currentFrame(), kMineFrames - 1) << "before the run's end";
    tick();
    EXPECT_TRUE(m->isDead());
    EXPECT_EQ(explosions.size(), 2u);
}

}  // namespace
}  // namespace mainroad_test
