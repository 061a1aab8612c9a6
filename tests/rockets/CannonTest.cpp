// The cannon: assembled from its template's parts, fired by a touch on its trunk after a one-second fuse,
// its shell kicked out of the muzzle and the trunk pushed back against it at every tilt; the shell does
// not pass through a thin block.
#include "model/GameEvents.h"
#include "model/PhysicsEventBodies.h"
#include "platform/physics/PivotJoint.h"
#include "rockets/RocketsFixture.h"
#include "view/levelElements/cannons/CompositeLevelElementCannonRight.h"
#include "view/levelElements/cannons/LevelElementShellCannon.h"
#include "view/levelElements/cannons/LevelElementTrunkCannonRight.h"
#include "view/levelElements/settings/AdapterCompositeCannon.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace rockets_test {
namespace {

// A wheel part as the composite family makes it: its definition gives it all it has.
class Wheel : public LevelElement {
  public:
    Wheel(std::shared_ptr<IModel> m, std::shared_ptr<IController> c)
        : LevelElement(std::move(m), std::move(c)) {}
};

class CannonTest : public RocketsFixture {
  public:
    void SetUp() override {
        RocketsFixture::SetUp();
        pictures["AssetLevelElementShellCannon"] = 1;
    }
    // A right-facing cannon made from its template's records ("AssetCompositeLevelElementCannonRight"),
    // its place at (X, Y), standing on a stone floor; `parts` of trunk, left and right wheel.
    std::shared_ptr<CompositeLevelElementCannonRight> cannon(double X, double Y, int parts = 3) {
        auto c = std::make_shared<CompositeLevelElementCannonRight>(
            definition("CompositeLevelElementCannonRight", X, Y, 0, 0), nullptr);
        c->setId("cannonRight");
        c->setClassName("AssetCompositeLevelElementCannonRight");
        trunk = make<LevelElementTrunkCannonRight>("LevelElementTrunkCannonRight", "trunk", -25.05, -46.4,
                                                   195, 164);
        wheelLeft = make<Wheel>("LevelElementWheelCannonBig", "wheelLeft", -30.15, 57.85, 77, 77);
        wheelRight = make<Wheel>("LevelElementWheelCannonBig", "wheelRight", 68.5, 57.85, 77, 77);
        c->add(trunk);
        if (parts > 1)
            c->add(wheelLeft);
        if (parts > 2)
            c->add(wheelRight);
        for (double x = X - 420; x < X + 420; x += 192) block("LevelElementStone192x64", x, Y + 135, 192, 64);
        field->addObjectToWorld(c);
        return c;
    }
    static const std::shared_ptr<physics::Body>& body(const std::shared_ptr<LevelElement>& e) {
        return e->arrBodies().front();
    }
    void touchBody(const std::shared_ptr<LevelElement>& e) {
        const Vec2 p = body(e)->position();
        touch(p.x, p.y - 170);
    }
    std::shared_ptr<LevelElement> lastShell() const {
        auto it = trunk->params().find("lastCreatedEl");
        if (it == trunk->params().end())
            return nullptr;
        const auto* made = it->second.as<std::weak_ptr<IViewObject>>();
        return made ? std::dynamic_pointer_cast<LevelElement>(made->lock()) : nullptr;
    }
    // Ticks until the trunk names a shell other than `before`; the ticks taken, or -1.
    int ticksToShot(const std::shared_ptr<LevelElement>& before, int most = 80) {
        for (int t = 1; t <= most; ++t) {
            tick();
            if (auto s = lastShell(); s && s != before)
                return t;
        }
        return -1;
    }

    std::shared_ptr<LevelElementTrunkCannonRight> trunk;
    std::shared_ptr<Wheel> wheelLeft, wheelRight;
};

// Only the trunk fires it, never while the fuse burns; the shell leaves the muzzle; each touch after a
// shot fires one more shell, which the trunk names as its newest.
TEST_F(CannonTest, ATouchOnTheTrunkFiresOneShellFromTheMuzzleAfterTheFuse) {
    auto c = cannon(400, 500);
    tick(30);
    touchBody(wheelLeft);
    tick(70);
    EXPECT_EQ(soundCount("AssetSound555"), 0);
    EXPECT_FALSE(lastShell());

    touchBody(trunk);
    EXPECT_EQ(soundCount("AssetSound555"), 1);
    ASSERT_TRUE(c->mcFire());
    EXPECT_TRUE(c->mcFire()->visible() && c->mcFire()->isPlaying());
    touchBody(trunk);
    EXPECT_EQ(soundCount("AssetSound555"), 1);
    const Vec2 centre = body(trunk)->position();
    const int shotAfter = ticksToShot(nullptr);
    EXPECT_GE(shotAfter, 60);
    EXPECT_LE(shotAfter, 62);
    auto shell = lastShell();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->className(), "LevelElementShellCannon");
    EXPECT_FALSE(c->mcFire()->visible());
    EXPECT_EQ(soundCount("AssetSound19"), 1);
    ASSERT_EQ(alive(shots).size(), 1u);
    // The muzzle's mouth lies 87.5 ahead of the trunk body's centre and 18 above it.
    const Vec2 mouth = centre + Vec2{87.5, -18};
    EXPECT_LT((body(shell)->position() - mouth).length(), 45);
    EXPECT_GT(body(shell)->velocity().x, 3000);

    std::vector<std::shared_ptr<LevelElement>> shells{shell};
    for (int i = 0; i < 2; ++i) {
        tick(5);
        touchBody(trunk);
        const int t = ticksToShot(shells.back());
        EXPECT_GE(t, 60) << i;
        EXPECT_LE(t, 62) << i;
        shells.push_back(lastShell());
    }
    EXPECT_EQ(soundCount("AssetSound19"), 3);
    EXPECT_NE(shells[1], shells[0]);
    EXPECT_NE(shells[2], shells[1]);
}

// Assembled, each wheel is pinned under its own side of the trunk, so no wheel moves; a blast does not
// fire the cannon; a part pushed off the stage frees the cannon's joints.
TEST_F(CannonTest, TheWheelsStayWhereTheTemplatePutsThemAndAPartOffStageFreesTheJoints) {
    auto c = cannon(200, 500);
    ASSERT_EQ(trunk->arrPivotJoints().size(), 2u);
    ASSERT_EQ(wheelLeft->arrPivotJoints().size(), 2u);
    for (const auto& j : trunk->arrPivotJoints()) {
        ASSERT_TRUE(j->space());
        EXPECT_FALSE(j->collideBodies());
    }
    const double leftX = 200 - 30.15 + 38.5, rightX = 200 + 68.5 + 38.5;
    tick(30);
    EXPECT_NEAR(body(wheelLeft)->position().x, leftX, 6);
    EXPECT_NEAR(body(wheelRight)->position().x, rightX, 6);
    EXPECT_LT(body(wheelLeft)->position().x, body(wheelRight)->position().x);

    c->adapter()->explosionReaction();
    tick(70);
    EXPECT_FALSE(lastShell());

    body(wheelRight)->setPosition({-2000, body(wheelRight)->position().y});
    tick(2);
    EXPECT_TRUE(wheelRight->isDead());
    for (const auto& j : trunk->arrPivotJoints()) EXPECT_FALSE(j->space());
}

TEST_F(CannonTest, ACannonWithoutAPartIsLoggedAndDoesNothing) {
    cannon(200, 500, 2);
    bool logged = false;
    for (const auto& m : messages()) logged = logged || m.rfind("Error. AdapterCompositeCannon", 0) == 0;
    EXPECT_TRUE(logged);
    tick(30);
    touchBody(trunk);
    tick(80);
    EXPECT_EQ(soundCount("AssetSound555"), 0);
    EXPECT_FALSE(lastShell());
}

// The shell leaves along the trunk's axis (forward for a right-facing cannon, backward for a left-facing
// one) with 75000, and the trunk is pushed the other way with 10000, at every tilt.
TEST_F(CannonTest, TheRecoilIsOppositeToTheShellAtEveryTilt) {
    for (const bool right : {true, false}) {
        for (const double degrees : {0.0, 30.0, -30.0, 60.0, 150.0}) {
            // The shot is the same for either trunk: only the facing given counts.
            auto t = place<LevelElementTrunkCannonRight>("LevelElementTrunkCannonRight", "trunk", 250, 250,
                                                         195, 164, degrees);
            tick();
            const Vec2 v0 = body(t)->velocity();
            t->params().erase("lastCreatedEl");
            model->createCannonShoot(body(t), right);
            const Vec2 recoil = (body(t)->velocity() - v0) * body(t)->mass();
            auto it = t->params().find("lastCreatedEl");
            ASSERT_NE(it, t->params().end());
            auto shell =
                std::dynamic_pointer_cast<LevelElement>(it->second.as<std::weak_ptr<IViewObject>>()->lock());
            ASSERT_TRUE(shell);
            const Vec2 kick = body(shell)->velocity() * body(shell)->mass();
            const double a = degrees * kPi / 180;
            const Vec2 axis = Vec2{std::cos(a), std::sin(a)} * (right ? 1 : -1);
            EXPECT_NEAR(kick.x, 75000 * axis.x, 1) << right << " " << degrees;
            EXPECT_NEAR(kick.y, 75000 * axis.y, 1) << right << " " << degrees;
            EXPECT_NEAR(recoil.x, -10000 * axis.x, 1) << right << " " << degrees;
            EXPECT_NEAR(recoil.y, -10000 * axis.y, 1) << right << " " << degrees;
            shell->destroy(true);
            t->destroy(true);
        }
    }
}

// Kicked at full strength at a static plate 32 thick, the shell stops at it.
TEST_F(CannonTest, AShellAtFullKickDoesNotPassThroughAThinBlock) {
    auto plate = block("LevelElementStone192x32", 300, 200, 192, 32, 90);  // standing: x 268..300
    ASSERT_TRUE(plate);
    auto shell = place<LevelElementShellCannon>("LevelElementShellCannon", "shell", 120, 280, 40, 40);
    tick();
    model->dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{body(shell), {75000, 0}});
    EXPECT_GT(body(shell)->velocity().x, 5000);
    for (int i = 0; i < 20; ++i) {
        tick();
        ASSERT_LT(body(shell)->position().x, 268) << "tick " << i + 1;
    }
}

// The shell takes the bomb's behaviour by name, and its definition lights it when it meets a solid
// element: not while it flies free.
TEST_F(CannonTest, AShellIsLitWhenItMeetsASolidElement) {
    // A stand-in that counts activations for the bomb's behaviour (kept for the rest of this program).
    auto made = std::make_shared<std::vector<std::weak_ptr<physics_test::CountingAdapter>>>();
    AdapterRegistry::add("AdapterLevelElementBomb", [made](const std::shared_ptr<LevelElement>& e) {
        auto a = AdapterLevelElement::make<physics_test::CountingAdapter>(e);
        made->push_back(a);
        return std::static_pointer_cast<AdapterLevelElement>(a);
    });
    block("LevelElementStone192x64", 300, 400, 192, 64);
    auto shell = place<LevelElementShellCannon>("LevelElementShellCannon", "shell", 370, 200, 40, 40);
    ASSERT_EQ(made->size(), 1u);
    auto adapter = made->front().lock();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(shell->touchAction(), "");
    EXPECT_TRUE(shell->closeTp());
    tick(20);
    EXPECT_EQ(adapter->activations, 0);
    tick(40);
    EXPECT_GT(adapter->activations, 0);
}

}  // namespace
}  // namespace rockets_test
