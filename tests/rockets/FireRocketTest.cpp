// The fire rocket: lit by a touch, pushed along its start direction, blown up by what its nose meets but
// never by what it stood on, removed after its blast, its joints and child elements cleaned first.
#include "platform/physics/PivotJoint.h"
#include "rockets/RocketsFixture.h"
#include "view/levelElements/rockets/LevelElementFireRocket.h"
#include "view/levelElements/settings/AdapterLevelElementFireRocket.h"
#include "view/particles/GameParticle.h"

namespace rockets_test {
namespace {

constexpr int W = 200, H = 112;  // the rocket's picture

class FireRocketTest : public RocketsFixture {
  public:
    std::shared_ptr<LevelElementFireRocket> rocket(double x, double y, double degrees = 0) {
        return place<LevelElementFireRocket>("LevelElementFireRocket", "rocket", x, y, W, H, degrees);
    }
    static AdapterLevelElementFireRocket& adapterOf(const std::shared_ptr<LevelElementFireRocket>& r) {
        auto* a = dynamic_cast<AdapterLevelElementFireRocket*>(r->adapter().get());
        EXPECT_TRUE(a);
        return *a;
    }
    static const std::shared_ptr<physics::Body>& body(const std::shared_ptr<LevelElement>& e) {
        return e->arrBodies().front();
    }
    void touchRocket(const std::shared_ptr<LevelElementFireRocket>& r) {
        const Vec2 p = body(r)->position();
        touch(p.x, p.y - 170);
    }
};

TEST_F(FireRocketTest, ATouchLightsItWithFlamesAndTwoExhaustsBehindIt) {
    auto floor = block("LevelElementStone192x64", 100, 500, 192, 64);
    auto r = rocket(100, 385);
    tick(30);
    auto& a = adapterOf(r);
    EXPECT_EQ(a.platform(), floor);
    EXPECT_FALSE(a.started());
    EXPECT_FALSE(r->mcFire1()->visible());
    EXPECT_TRUE(r->arrParticles().empty());

    touchRocket(r);
    EXPECT_TRUE(r->includeForce());
    tick();
    EXPECT_TRUE(a.started());
    EXPECT_TRUE(r->mcFire1()->visible() && r->mcFire1()->isPlaying());
    EXPECT_TRUE(r->mcFire2()->visible() && r->mcFire2()->isPlaying());
    EXPECT_EQ(soundCount("AssetSound08"), 1);
    EXPECT_TRUE(body(r)->rotationLocked());
    ASSERT_EQ(r->arrParticles().size(), 2u);
    const float back = -(r->height() / 2 + 10);
    EXPECT_NEAR(r->arrParticles()[0]->emCoorX, back, 1);
    EXPECT_NEAR(r->arrParticles()[1]->emCoorX, back, 1);
    EXPECT_EQ(r->arrParticles()[0]->emCoorY, -42);
    EXPECT_EQ(r->arrParticles()[1]->emCoorY, 45);
    // Both plumes stand behind the rocket, which points right.
    for (const auto& p : r->arrParticles()) EXPECT_LT(p->x(), r->x() - 50);

    // A second touch changes nothing.
    touchRocket(r);
    tick();
    EXPECT_EQ(soundCount("AssetSound08"), 1);
    EXPECT_EQ(r->arrParticles().size(), 2u);
}

// Each tick pushes it by 2500 along the way it pointed when lit; gravity still pulls.
TEST_F(FireRocketTest, ThrustFollowsTheStartDirection) {
    struct Case {
        double degrees;
        Vec2 dir;
    };
    for (const auto& c :
         std::vector<Case>{{0, {1, 0}}, {-90, {0, -1}}, {180, {-1, 0}}, {45, {0.7071, 0.7071}}}) {
        auto r = rocket(280, 300, c.degrees);
        tick();
        const double m = body(r)->mass();
        const Vec2 v0 = body(r)->velocity();
        model->includeElement(r);
        const int n = 10;
        tick(n);
        const Vec2 dv = body(r)->velocity() - v0;
        const Vec2 expected =
            c.dir * (n * AdapterLevelElementFireRocket::THRUST / m) + Vec2{0, 500.0 * n / 60};
        EXPECT_NEAR(dv.x, expected.x, std::abs(expected.x) * 0.02 + 2) << c.degrees;
        EXPECT_NEAR(dv.y, expected.y, std::abs(expected.y) * 0.02 + 2) << c.degrees;
        EXPECT_NEAR(body(r)->angle(), c.degrees * kPi / 180, 1e-6) << c.degrees;
        r->destroy(true);
    }
}

// Lit on a platform that reaches its nose it keeps pushing on it; lit towards a wall it explodes on the
// tick its nose meets the wall: one blast 50 ahead, a sensor of 100 there, the rocket hidden and still,
// and removed 0.2 s later.
TEST_F(FireRocketTest, ItBlowsUpOnWhatItsNoseMeetsButNotOnItsPlatform) {
    // Standing on its nose, pointing down at its platform.
    auto stand = block("LevelElementStone192x64", 420, 700, 192, 64);
    auto down = rocket(420, 450, 90);
    tick(30);
    EXPECT_EQ(adapterOf(down).platform(), stand);
    model->includeElement(down);
    tick(40);
    EXPECT_TRUE(adapterOf(down).started());
    EXPECT_FALSE(down->hasExploded());
    EXPECT_TRUE(alive(blasts).empty());

    // Lying on a floor, pointing at a wall.
    block("LevelElementStone192x64", 0, 300, 192, 64);
    auto wall = block("LevelElementStone64x64", 340, 180, 64, 64);
    auto r = rocket(0, 185);
    tick(20);
    model->includeElement(r);
    // The wall within 35 of the nose (widthStart / 2 - 5 = 91 ahead of the body) on the tick it explodes,
    // not on the tick before: the floor's "activate" runs the test every tick.
    auto noseGap = [&] { return 340 - (body(r)->position().x + 91); };
    double gapBefore = 1e9;
    int explodedAt = -1;
    for (int t = 1; t <= 120 && explodedAt < 0; ++t) {
        gapBefore = noseGap();
        tick();
        if (r->hasExploded())
            explodedAt = t;
    }
    ASSERT_GT(explodedAt, 0);
    EXPECT_GT(gapBefore, 35);
    EXPECT_LE(noseGap(), 35);
    EXPECT_GT(noseGap(), 0);
    auto made = alive(blasts);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(r->arrBodies().size(), 2u);
    const auto& sensor = r->arrBodies()[1];
    EXPECT_EQ(sensor->type(), BodyType::Static);
    EXPECT_NEAR(sensor->position().x, r->x() + 50, 1);
    EXPECT_NEAR(sensor->position().y, r->y() + 170, 1);
    EXPECT_FALSE(r->visible());
    EXPECT_TRUE(body(r)->movementLocked());
    int removedAfter = 0;
    while (!r->isDead() && removedAfter < 30) {
        tick();
        ++removedAfter;
    }
    EXPECT_TRUE(r->isDead());
    EXPECT_GE(removedAfter, 12);
    EXPECT_LE(removedAfter, 13);
    EXPECT_EQ(alive(blasts).size() + 0, 1u);
    EXPECT_FALSE(down->hasExploded());
}

// Nothing sets off a rocket that was never lit: not its fall onto a block, nor activations or blasts.
TEST_F(FireRocketTest, AnUnlitRocketNeverExplodes) {
    block("LevelElementStone192x64", 300, 600, 192, 64);
    auto r = rocket(300, 300, 90);
    tick(90);
    auto& a = adapterOf(r);
    a.activateElement();
    a.explosionReaction();
    tick(30);
    EXPECT_FALSE(a.started());
    EXPECT_FALSE(a.needExplode());
    EXPECT_FALSE(r->hasExploded());
    EXPECT_TRUE(alive(blasts).empty());
}

// A rocket that records, when it is destroyed, whether its joint and its child were already cleaned.
class ProbeRocket : public LevelElementFireRocket {
  public:
    using LevelElementFireRocket::LevelElementFireRocket;
    void destroy(bool removeFromStage) override {
        if (!seen) {
            seen = true;
            jointInSpace = joint && joint->space() != nullptr;
            childAlive = child && !child->isDead();
        }
        LevelElementFireRocket::destroy(removeFromStage);
    }
    std::shared_ptr<physics::Joint> joint;
    std::shared_ptr<LevelElement> child;
    bool seen = false, jointInSpace = true, childAlive = true;
};

TEST_F(FireRocketTest, ItsJointsAndChildElementsAreCleanedBeforeItIsDestroyed) {
    auto r = make<ProbeRocket>("LevelElementFireRocket", "rocket", 100, 300, W, H);
    field->addObjectToWorld(r);
    auto pin = physics::PivotJoint::create(body(r), world->space()->worldBody(), {0, 0}, body(r)->position());
    ASSERT_TRUE(pin);
    world->space()->add(std::shared_ptr<physics::Joint>(pin));
    r->arrPivotJoints().push_back(pin);
    r->joint = pin;
    auto child = block("LevelElementStone64x64", 600, 100, 64, 64);
    r->add(child);
    r->child = child;
    block("LevelElementStone64x64", 300, 320, 64, 64);  // just ahead of its nose
    tick();
    model->includeElement(r);
    tick();
    adapterOf(r).activateElement();
    tick();
    EXPECT_TRUE(r->hasExploded());
    tick(14);
    ASSERT_TRUE(r->isDead());
    EXPECT_TRUE(r->seen);
    EXPECT_FALSE(r->jointInSpace);
    EXPECT_FALSE(r->childAlive);
}

}  // namespace
}  // namespace rockets_test
