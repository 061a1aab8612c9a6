#include <gmock/gmock.h>

#include "gameplay/ShippedLevelFixture.h"
#include "model/GameElementsRepository.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Space.h"
#include "view/PhysicsWorld.h"
#include "view/levelElements/rope/AdapterLevelElementRope.h"
#include "view/levelElements/rope/LevelElementConnectorChain.h"
#include "view/levelElements/rope/LevelElementRope.h"
#include "view/levelElements/rope/LevelElementRopeConnect.h"
#include "view/levelElements/rope/RopePeace.h"

using namespace gameplay_test;
namespace physics = platform::physics;

namespace {

// An element class of the level that has not landed yet: the element base with its definition only.
class StandInElement : public LevelElement {
  public:
    StandInElement(std::shared_ptr<IModel> m, std::shared_ptr<IController> c)
        : LevelElement(std::move(m), std::move(c)) {}
};

// The first authored level built by the real level builder into the real physics world, from the shipped
// layout table, pictures and element definitions.
class RopeLevelTest : public ShippedLevelFixture {
  public:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        if (HasFatalFailure())
            return;
        GameElementsRepository::resetForTests();
        GameElementsRepository::installSource();
        GameArea::setPhysicsWorldFactory(&PhysicsWorld::makeWorld);
        for (const char* cls :
             {"LevelElementStone192x64", "LevelElementSafeTwo", "LevelElementBonus", "LevelElementBomb"}) {
            const std::string name = std::string(Imports::LEVEL_ELEMENTS) + cls;
            if (!Imports::getClassByName(name))
                Imports::addClass<StandInElement>(name);
        }
    }
    void TearDown() override {
        if (field)
            field->removeFromParent(true);
        field.reset();
        GameElementsRepository::resetForTests();
        ShippedLevelFixture::TearDown();
    }

    template <class T>
    std::shared_ptr<T> find(const std::string& classPart = {}) const {
        auto model = std::dynamic_pointer_cast<PhysicsWorldModel>(field->physicsWorldModel());
        for (const auto& e : model->vecPhWorldElements())
            if (auto t = std::dynamic_pointer_cast<T>(e);
                t && e->className().find(classPart) != std::string::npos)
                return t;
        return nullptr;
    }
    static bool joined(const std::shared_ptr<physics::Body>& a,
                       const std::vector<std::shared_ptr<physics::Body>>& bs) {
        for (const auto& j : a->joints())
            for (const auto& b : bs)
                if (j->enabled() && (j->bodyA() == b || j->bodyB() == b))
                    return true;
        return false;
    }
    void swipe(float fromX, float toX, float y) {
        stage->handlePointer(display::TouchPhase::Began, fromX, y);
        for (float x = fromX; x <= toX; x += 10) stage->handlePointer(display::TouchPhase::Moved, x, y);
        stage->handlePointer(display::TouchPhase::Ended, toX, y);
    }
};

// "AssetHouse_1_Level_4": the rope hangs from the connector and holds the bomb by its top; it is drawn
// and the bomb hangs still; a swipe across it cuts it and the bomb falls.
TEST_F(RopeLevelTest, TheFirstAuthoredRopeHoldsTheBombUntilASwipeCutsIt) {
    playLevel(0, 3);
    auto rope = find<LevelElementRope>();
    auto hook = find<LevelElementConnectorChain>();
    auto bomb = find<LevelElement>("Bomb");
    ASSERT_TRUE(rope && hook && bomb);
    EXPECT_EQ(rope->id(), "rope");
    auto a = std::dynamic_pointer_cast<AdapterLevelElementRope>(rope->adapter());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->numSegments(), 8);
    EXPECT_DOUBLE_EQ(a->arrRoreSegments().front()->mass(), 0.75);
    const auto held = a->arrConnectedElems();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], hook);
    EXPECT_EQ(held[1], bomb);
    EXPECT_EQ(a->connectType(), AdapterLevelElementRope::CONNECT_TYPE_TOP);
    EXPECT_EQ(a->staticLe(), hook);
    EXPECT_EQ(a->arrRopeQuades().size(), 74u);

    tick(120);
    const auto body = bomb->arrBodies().front();
    EXPECT_FALSE(bomb->isDead());
    EXPECT_TRUE(joined(body, rope->arrBodies()));
    EXPECT_TRUE(joined(hook->arrBodies().front(), rope->arrBodies()));
    const double hanging = body->position().y;
    EXPECT_LT(hanging, 170 + 400);
    // Laid out so that the top hold's shift puts it under the rope, which hangs from the hook's centre:
    // the bomb hangs still, right above the column of stars and the safe.
    const double hookCentre = hook->arrBodies().front()->centreOfMass().x;
    EXPECT_NEAR(body->position().x, hookCentre, 1);
    tick(30);
    EXPECT_NEAR(body->position().y, hanging, 5);
    EXPECT_NEAR(body->position().x, hookCentre, 1);
    EXPECT_TRUE(joined(body, rope->arrBodies()));
    const auto start = a->ropeCoonectStart();
    EXPECT_FLOAT_EQ(start->x(), hook->x() + hook->width() / 2);
    EXPECT_FLOAT_EQ(start->y(), hook->y() + hook->height() / 2);

    swipe(250, 520, 170 + 150);
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "AssetSound06"), 1);
    tick(60);
    EXPECT_FALSE(joined(body, rope->arrBodies()));
    EXPECT_GT(body->position().y, hanging + 100);
    tick(10);
    EXPECT_TRUE(a->arrRopeQuades().empty());
}

}  // namespace
