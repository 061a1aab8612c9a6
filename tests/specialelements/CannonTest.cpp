// The composite base and the left cannon: built by the level builder from its template and embodied by the
// physics world, its parts found by instance name, its touch action reaching the parts and its fuse spark.
#include <nlohmann/json.hpp>
#include <numbers>

#include "specialelements/SpecialElementsFixture.h"
#include "view/levelElements/composite/CannonParts.h"
#include "view/levelElements/composite/CompositeLevelElementCannonLeft.h"

namespace special_test {
namespace {

class CannonTest : public SpecialElementsFixture {
  public:
    static nlohmann::json part(const std::string& name, const std::string& cl, double x, double y, double w,
                               double h) {
        auto c = child(name, cl, x, y);
        c["w"] = w;
        c["h"] = h;
        return c;
    }
    // The level: one left cannon at (300, 500); its template: the three parts and an unnamed helper.
    std::shared_ptr<CompositeLevelElementCannonLeft> buildCannonLevel() {
        layouts["AssetHouse_1_Level_1"] =
            layout({part("cannon", "AssetCompositeLevelElementCannonLeft", 300, 500, 230, 200)});
        layouts["AssetCompositeLevelElementCannonLeft"] =
            layout({part("trunk", "AssetLevelElementTrunkCannonLeft", 0, 0, 195, 164),
                    part("instance7", "AssetLevelElementWheelCannonBig", 0, 0, 77, 77),
                    part("wheelLeft", "AssetLevelElementWheelCannonBig", 20, 120, 77, 77),
                    part("wheelRight", "AssetLevelElementWheelCannonBig", 110, 120, 77, 77)});
        for (const char* cl : {"AssetLevelElementTrunkCannonLeft", "AssetLevelElementWheelCannonBig"})
            pictures[cl] = 1;
        bus().sendNotification("create_level");
        for (const auto& e : model->vecPhWorldElements())
            if (auto cannon = std::dynamic_pointer_cast<CompositeLevelElementCannonLeft>(e))
                return cannon;
        return nullptr;
    }
    static std::shared_ptr<LevelElement> partOf(
        const std::shared_ptr<CompositeLevelElementCannonLeft>& cannon, const std::string& id) {
        return std::dynamic_pointer_cast<LevelElement>(cannon->getChildById(id));
    }
};

TEST_F(CannonTest, TheBuilderGivesTheCannonItsTemplatePartsAndTheWorldJoinsThem) {
    standIn("AdapterCompositeCannon");
    auto cannon = buildCannonLevel();
    ASSERT_TRUE(cannon);
    EXPECT_FALSE(cannon->isRightSide());
    EXPECT_EQ(cannon->animationClassName(), "AnimationShootCannon");
    std::vector<std::string> ids;
    for (const auto& p : cannon->getAllChildren()) ids.push_back(p->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"trunk", "wheelLeft", "wheelRight"}));

    auto trunk = partOf(cannon, "trunk");
    auto wheelLeft = partOf(cannon, "wheelLeft"), wheelRight = partOf(cannon, "wheelRight");
    ASSERT_TRUE(trunk && wheelLeft && wheelRight);
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelElementTrunkCannonLeft>(trunk));
    EXPECT_EQ(trunk->compositeRoot(), cannon);
    EXPECT_FALSE(wheelLeft->compositeRoot());
    EXPECT_FALSE(wheelRight->compositeRoot());
    for (const auto& p : {trunk, wheelLeft, wheelRight}) {
        EXPECT_EQ(p->touchAction(), LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT);
        EXPECT_EQ(p->arrBodies().size(), 1u);
    }
    // The trunk moves from the cannon's holder onto the world view, so it is created twice; it keeps
    // one trim and one raise of its picture.
    EXPECT_DOUBLE_EQ(trunk->widthStart(), 177);
    EXPECT_DOUBLE_EQ(trunk->heightStart(), 134);
    EXPECT_FLOAT_EQ(trunk->content()->pivotY(), 12);

    auto adapter = lastStandIn("AdapterCompositeCannon");
    ASSERT_TRUE(adapter);
    EXPECT_EQ(cannon->adapter(), adapter);
    EXPECT_EQ(adapter->installs, 1);
    EXPECT_EQ(adapter->inits, 0);

    // A touch on the barrel reaches the cannon; a touch on a wheel reaches nothing.
    touch(trunk);
    EXPECT_EQ(adapter->activations, 1);
    touch(wheelLeft);
    touch(wheelRight);
    EXPECT_EQ(adapter->activations, 1);
}

// The spark sits on the trunk, hidden, and each call of the hook lights it or puts it out in turn.
TEST_F(CannonTest, TheFuseSparkOnTheTrunkTogglesWithEachCall) {
    auto cannon = buildCannonLevel();
    ASSERT_TRUE(cannon);
    auto trunk = partOf(cannon, "trunk");
    auto spark = cannon->fuseFlame();
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->parent(), trunk.get());
    EXPECT_EQ(trunk->getChildIndex(spark.get()), trunk->numChildren() - 1);
    EXPECT_FLOAT_EQ(spark->x(), 179);
    EXPECT_FLOAT_EQ(spark->y(), -65);
    EXPECT_NEAR(spark->rotation(), std::numbers::pi / 2, 1e-6);
    EXPECT_TRUE(stage->juggler().contains(spark.get()));
    EXPECT_FALSE(spark->visible());
    EXPECT_FALSE(spark->isPlaying());
    for (bool lit : {true, false, true}) {
        cannon->useAdditionalElements();
        EXPECT_EQ(cannon->isFire(), lit);
        EXPECT_EQ(spark->visible(), lit);
        EXPECT_EQ(spark->isPlaying(), lit);
    }
}

// Parts are found by a text their instance name contains, the first in part order winning; without a
// trunk there is no spark and the hook only flips the flag. A touch action reaches only the parts present
// when it is set.
TEST_F(CannonTest, PartsAreFoundByInstanceNameAndTheActionReachesThePartsPresent) {
    auto make = [](const std::string& id) {
        auto p = std::make_shared<LevelElementTrunkCannonLeft>(nullptr);
        p->setContent(std::make_shared<display::MovieClip>(
            std::vector<std::shared_ptr<display::Texture>>{display_test::solidTexture(40, 20)}));
        p->setId(id);
        return p;
    };
    auto cannon =
        std::make_shared<CompositeLevelElementCannonLeft>(definition("CompositeLevelElementCannonLeft"));
    auto spare = make("trunk_spare"), trunk = make("trunk");
    cannon->add(spare);
    cannon->add(trunk);
    cannon->addAdditionalElements();
    ASSERT_TRUE(cannon->fuseFlame());
    EXPECT_EQ(cannon->fuseFlame()->parent(), spare.get());
    cannon->setTouchAction(LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT);
    auto late = make("wheelLeft");
    cannon->add(late);
    EXPECT_EQ(spare->touchAction(), LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT);
    EXPECT_EQ(trunk->touchAction(), LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT);
    EXPECT_EQ(late->touchAction(), "");

    auto bare =
        std::make_shared<CompositeLevelElementCannonLeft>(definition("CompositeLevelElementCannonLeft"));
    bare->add(make("wheelLeft"));
    bare->addAdditionalElements();
    EXPECT_FALSE(bare->fuseFlame());
    bare->useAdditionalElements();
    EXPECT_TRUE(bare->isFire());
    bare->useAdditionalElements();
    EXPECT_FALSE(bare->isFire());
}

// Destroying the cannon destroys its parts.
TEST_F(CannonTest, DestroyingTheCannonDestroysItsParts) {
    auto cannon = buildCannonLevel();
    ASSERT_TRUE(cannon);
    auto parts = cannon->getAllChildren();
    ASSERT_EQ(parts.size(), 3u);
    cannon->destroy(true);
    for (const auto& p : parts) EXPECT_TRUE(p->isDead());
    tick();
}

}  // namespace
}  // namespace special_test
