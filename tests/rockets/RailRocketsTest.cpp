// The horizontal rocket (direction, run, carrying, turns at the design width's edges and on "simple"
// contacts, its rail) and the vertical rocket's kicks.
#include "model/GameEvents.h"
#include "model/PhysicsEventBodies.h"
#include "rockets/RocketsFixture.h"
#include "view/levelElements/rockets/LevelElementRocketHorizontal.h"
#include "view/levelElements/settings/AdapterLevelElementRocketHorizontal.h"
#include "view/levelElements/settings/AdapterLevelElementRocketVertical.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace rockets_test {
namespace {

using Adapter = AdapterLevelElementRocketHorizontal;

class RailRocketsTest : public RocketsFixture {
  public:
    // A rocket whose body's top-left corner is at (x, y).
    std::shared_ptr<LevelElementRocketHorizontal> rocket(const std::string& id, double x, double y) {
        return place<LevelElementRocketHorizontal>("LevelElementRocketHorizontal", id, x, y, 180, 100, 0, 10);
    }
    static Adapter& adapterOf(const std::shared_ptr<LevelElementRocketHorizontal>& r) {
        auto* a = dynamic_cast<Adapter*>(r->adapter().get());
        EXPECT_TRUE(a);
        return *a;
    }
    static const std::shared_ptr<physics::Body>& body(const std::shared_ptr<LevelElement>& e) {
        return e->arrBodies().front();
    }
    void touchRocket(const std::shared_ptr<LevelElement>& r) {
        const Vec2 p = body(r)->position();
        touch(p.x + 50, p.y - 170 + 45);
    }
    // A wooden box lying on a rocket's deck, its left side `dx` from the body's corner.
    std::shared_ptr<physics_test::TestElement> boxOn(const std::shared_ptr<LevelElement>& r, double dx) {
        const Vec2 p = body(r)->position();
        return block("LevelElementWoodBox", p.x + dx, p.y - 170 - 64, 64, 64);
    }
};

TEST_F(RailRocketsTest, TheInstanceNameOrItsPlaceChoosesTheStartDirection) {
    struct Case {
        const char* id;
        double x;
        bool right;
    };
    const std::vector<Case> cases = {
        {"rockHor_left", 40, false}, {"rockHor_right", 560, true}, {"rockHor_up", 40, false},
        {"rocketOnRail", 40, true},  {"rocketOnRail", 300, false}, {"rocketOnRail", 230, true},
    };
    double y = 60;
    for (const auto& c : cases) {
        auto r = rocket(c.id, c.x, y);
        y += 110;
        tick();
        touchRocket(r);
        tick();
        EXPECT_EQ(adapterOf(r).isMoveRight(), c.right) << c.id << " at " << c.x;
        EXPECT_NEAR(body(r)->velocity().x, c.right ? 300 : -300, 1e-6) << c.id << " at " << c.x;
        EXPECT_EQ(soundCount("AssetSound07"), &c - cases.data() + 1);
        r->destroy(true);
    }
}

// Orders 300, 297, ..., 3 on 100 ticks, then 0; the rear flame burns until 0.5 s after the last order,
// then both flames go out and the picture stops on frame 0. A touch mid-run starts again at 300.
TEST_F(RailRocketsTest, ARunSlowsByThreeEveryTickAndItsFlameGoesOutHalfASecondAfter) {
    auto r = rocket("rockHor_right", 100, 300);
    tick();
    EXPECT_FALSE(r->mcFire1()->visible());
    touchRocket(r);
    EXPECT_TRUE(r->playContent());
    for (int k = 0; k < 100; ++k) {
        tick();
        ASSERT_NEAR(body(r)->velocity().x, 300 - 3 * k, 1e-6) << "tick " << k + 1;
    }
    EXPECT_TRUE(r->mcFire1()->visible());
    EXPECT_FALSE(r->mcFire2()->visible());
    EXPECT_TRUE(adapterOf(r).isMustMove());
    tick();
    EXPECT_EQ(body(r)->velocity().x, 0);
    EXPECT_FALSE(adapterOf(r).isMustMove());
    tick(27);
    EXPECT_TRUE(r->mcFire1()->visible());
    tick(4);
    EXPECT_FALSE(r->mcFire1()->visible());
    EXPECT_FALSE(r->playContent());
    EXPECT_EQ(r->frame(), 0);
    // Stopped, it stays; a new touch runs it on in the same direction.
    const double x = body(r)->position().x;
    tick(10);
    EXPECT_EQ(body(r)->position().x, x);
    touchRocket(r);
    tick(5);
    EXPECT_NEAR(body(r)->velocity().x, 300 - 3 * 4, 1e-6);
    touchRocket(r);
    tick();
    EXPECT_NEAR(body(r)->velocity().x, 300, 1e-6);
}

// What lies on the deck rides 10% faster than the rocket while it moves at 100 or more (67 ticks) and is
// dropped on the 68th; dropping clears the carrying mark only (a value given while carried stays). An
// element whose params hold anything is not taken.
TEST_F(RailRocketsTest, ItCarriesWhatLiesOnItWhileFastAndDropsOnlyTheMark) {
    auto r = rocket("rockHor_right", 100, 400);
    auto box = boxOn(r, 18);
    auto other = rocket("rockHor_left", 400, 600);
    auto marked = boxOn(other, 20);
    marked->params()["note"] = true;
    tick(10);
    touchRocket(r);
    touchRocket(other);
    EXPECT_TRUE(box->params().count(Adapter::HIT_POSITION));
    EXPECT_FALSE(marked->params().count(Adapter::HIT_POSITION));
    EXPECT_EQ(adapterOf(r).carried().size(), 3u);  // once for each point it covers
    for (int k = 0; k < 67; ++k) {
        tick();
        if (k == 5)
            box->params()["note"] = true;
        ASSERT_TRUE(box->params().count(Adapter::HIT_POSITION)) << "tick " << k + 1;
        ASSERT_NEAR(body(box)->velocity().x, 1.1 * (300 - 3 * k), 1e-6) << "tick " << k + 1;
    }
    tick();
    EXPECT_FALSE(box->params().count(Adapter::HIT_POSITION));
    EXPECT_TRUE(box->params().count("note"));
    EXPECT_TRUE(adapterOf(r).carried().empty());
    EXPECT_TRUE(marked->params().count("note"));
}

// A carried element near another solid one is dropped; one that is gone is skipped.
TEST_F(RailRocketsTest, ACarriedElementIsDroppedNearAnotherAndSkippedWhenGone) {
    auto r = rocket("rockHor_right", 100, 400);
    auto box = boxOn(r, 10);
    block("LevelElementStone64x64", 330, 300, 64, 64);  // ahead, in the way of the box only
    auto r2 = rocket("rockHor_right", 100, 650);
    auto gone = boxOn(r2, 10);
    tick(5);
    touchRocket(r);
    touchRocket(r2);
    EXPECT_TRUE(gone->params().count(Adapter::HIT_POSITION));
    gone->destroy(true);
    EXPECT_TRUE(adapterOf(r2).carried().empty());
    int droppedAt = -1;
    for (int t = 1; t <= 60 && droppedAt < 0; ++t) {
        tick();
        if (!box->params().count(Adapter::HIT_POSITION))
            droppedAt = t;
    }
    EXPECT_GT(droppedAt, 5);
    EXPECT_LT(droppedAt, 40);
    EXPECT_LT(body(box)->position().x + 32, 330);  // before it reached the block
    EXPECT_TRUE(adapterOf(r).isMustMove());
    EXPECT_TRUE(adapterOf(r2).isMustMove());
}

// It turns back where the design width ends, whatever else stands beyond it, at an eighth of its speed,
// dropping what it carries; for 0.25 s it checks nothing.
TEST_F(RailRocketsTest, ItTurnsBackAtTheDesignWidthsEdge) {
    block("LevelElementStone64x64", 1400, 400, 64, 64);  // far beyond the stage
    auto r = rocket("rockHor_right", 600, 400);
    auto box = boxOn(r, 18);
    tick(5);
    touchRocket(r);
    int turnedAt = -1;
    for (int t = 1; t <= 40 && turnedAt < 0; ++t) {
        tick();
        if (!adapterOf(r).isMoveRight())
            turnedAt = t;
    }
    ASSERT_GT(turnedAt, 0);
    const double right = body(r)->position().x + body(r)->bounds().width();
    EXPECT_GE(right, 768);
    EXPECT_LT(right, 768 + 6);
    EXPECT_NEAR(body(r)->velocity().x, -adapterOf(r).speed() / 8, 1e-6);
    EXPECT_FALSE(box->params().count(Adapter::HIT_POSITION));
    EXPECT_TRUE(adapterOf(r).carried().empty());
    tick();
    EXPECT_NEAR(body(r)->velocity().x, -(adapterOf(r).speed() + 3), 1e-6);
    EXPECT_TRUE(r->mcFire2()->visible());
    tick(40);
    EXPECT_FALSE(adapterOf(r).isMoveRight());
}

// A "simple" contact (a static block in its rail group) sends it back; its row is held against pushes.
TEST_F(RailRocketsTest, ASimpleContactTurnsItAndItsRowIsKept) {
    block("LevelElementStone64x64", 150, 410, 64, 64);
    auto r = rocket("rockHor_left", 320, 400);
    tick(2);
    const double row = body(r)->position().y;
    touchRocket(r);
    int turnedAt = -1;
    for (int t = 1; t <= 60 && turnedAt < 0; ++t) {
        tick();
        if (adapterOf(r).isMoveRight())
            turnedAt = t;
    }
    ASSERT_GT(turnedAt, 0);
    EXPECT_LE(body(r)->position().x, 214 + 2);
    tick(10);
    EXPECT_GT(body(r)->velocity().x, 0);
    model->dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{body(r), {0, 200000}});
    tick();
    EXPECT_EQ(body(r)->position().y, row);
    EXPECT_EQ(body(r)->velocity().y, 0);
}

// The vertical rocket as its element class makes it: the adapter by name, the flames through the hook.
class VerticalRocket : public LevelElement {
  public:
    VerticalRocket(std::shared_ptr<IModel> m, std::shared_ptr<IController> c)
        : LevelElement(std::move(m), std::move(c)) {}
    void create(bool addToStage, display::Sprite* own) override {
        LevelElement::create(addToStage, own);
        if (!adapter()) {
            setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
            setAdapter(AdapterRegistry::make("AdapterLevelElementRocketVertical",
                                             std::static_pointer_cast<LevelElement>(shared_from_this())));
        }
    }
    void useAdditionalElements(const NotificationBody& on) override { flames.push_back(on.isTrue()); }
    std::vector<bool> flames;
};

TEST_F(RailRocketsTest, EachTouchKicksTheVerticalRocketUpAndItsFlamesBurnHalfASecond) {
    block("LevelElementStone192x64", 300, 600, 192, 64);
    auto r = place<VerticalRocket>("LevelElementRocketVertical", "rocketUp", 340, 460, 72, 140, 0, 6);
    tick(30);
    const auto& b = body(r);
    const double m = b->mass();
    for (int i = 0; i < 3; ++i) {
        const Vec2 before = b->velocity();
        const Vec2 p = b->position();
        touch(p.x, p.y - 170);
        EXPECT_NEAR(b->velocity().y - before.y, -AdapterLevelElementRocketVertical::KICK / m, 1e-6) << i;
        EXPECT_TRUE(b->rotationLocked());
        ASSERT_FALSE(r->flames.empty());
        EXPECT_TRUE(r->flames.back());
        tick(10);
        EXPECT_TRUE(r->flames.back()) << "burning " << i;
    }
    EXPECT_EQ(soundCount("AssetSound07"), 3);
    tick(22);
    EXPECT_FALSE(r->flames.back());
    EXPECT_FALSE(r->playContent());
    // Drifting sideways, it loses its horizontal speed.
    b->setVelocity({80, b->velocity().y});
    b->setPosition(b->position() + Vec2{3, 0});
    tick();
    EXPECT_EQ(b->velocity().x, 0);
}

// Its rail's hold does not keep it awake: landed beside the line it started from, it falls asleep there.
TEST_F(RailRocketsTest, ALandedVerticalRocketOffItsLineFallsAsleep) {
    block("LevelElementStone192x64", 300, 600, 192, 64);
    auto r = place<VerticalRocket>("LevelElementRocketVertical", "rocketUp", 340, 460, 72, 140, 0, 6);
    tick(30);
    const auto& b = body(r);
    touch(b->position().x, b->position().y - 170);
    b->setPosition(b->position() + Vec2{3, 0});
    bool asleep = false;
    for (int i = 0; i < 300 && !asleep; ++i) {
        tick();
        asleep = b->asleep();
        ASSERT_EQ(b->velocity().x, 0) << "held on its rail, tick " << i;
    }
    EXPECT_TRUE(asleep);
}

}  // namespace
}  // namespace rockets_test
