#include <gmock/gmock.h>

#include "gameplay/ShippedLevelFixture.h"

using namespace gameplay_test;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

namespace {

// The real level builder over the shipped game depositary: the current pack and level of the progress
// engine lead to the table's record, and its children become elements on the play field. The element
// classes are stand-ins, except the rope's, which stays unregistered until its class lands, so the builder's
// skip is seen.
class LevelBuild : public ShippedLevelFixture {
  public:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        if (HasFatalFailure())
            return;
        ropeLanded = static_cast<bool>(Imports::getClassByName("view.levelElements.LevelElementRope"));
        for (const char* cls : {"LevelElementStone192x64", "LevelElementSafeTwo", "LevelElementBonus",
                                "LevelElementBomb", "LevelElementConnectorChain"}) {
            addFakeClass(std::string(Imports::LEVEL_ELEMENTS) + cls);
            definitions.insert(cls);
        }
    }

    std::shared_ptr<VirtualDisplayObject> record(const std::string& key) const {
        return VelmoraGameFrameworkDepositaryManager::instance().getVirtualDisplayObjectByName(key);
    }

    bool ropeLanded = false;
};

TEST_F(LevelBuild, TheCurrentPackAndLevelBuildTheirRecordsInOrderWithTheRecordsTransform) {
    playLevel(0, 3);
    EXPECT_EQ(LevelsManager::getInstance().getFullLevelName(), "House_1_Level_4");
    EXPECT_EQ(GameEngine::instance().current_level(), 3u);

    auto level = record("AssetHouse_1_Level_4");
    ASSERT_NE(level, nullptr);
    std::vector<std::shared_ptr<VirtualDisplayObject>> expected;
    for (const auto& child : level->childrens())
        if (ropeLanded || child->className() != "AssetLevelElementRope")
            expected.push_back(child);

    const auto placed = physicsController.lock()->elements;
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& want = *expected[i];
        SCOPED_TRACE(want.name() + " " + want.className());
        auto element = std::dynamic_pointer_cast<FakeElement>(placed[i]);
        if (!element)  // a class that has landed builds itself
            continue;
        EXPECT_EQ(element->id(), want.name());
        EXPECT_EQ(element->className(), want.className());
        auto model = std::dynamic_pointer_cast<FakeElementModel>(element->aModel());
        ASSERT_TRUE(model);
        EXPECT_FLOAT_EQ(model->pos.x, static_cast<float>(want.x()));
        EXPECT_FLOAT_EQ(model->pos.y, static_cast<float>(want.y()));
        EXPECT_EQ(model->width, want.width());
        EXPECT_EQ(model->height, want.height());
        EXPECT_EQ(model->scaleX, 1);
        EXPECT_EQ(model->scaleY, 1);
        EXPECT_EQ(model->rotation, 0);
        // Its picture clip holds every frame the game atlas has of the class.
        auto frames = VelmoraGameFrameworkDepositaryManager::instance().getTextures(
            std::string(GameDepositary::NAME), want.className());
        ASSERT_FALSE(frames.empty());
        ASSERT_TRUE(element->content());
        EXPECT_EQ(element->content()->numFrames(), static_cast<int>(frames.size()));
        // Drawn in record order, the first lowest.
        if (i > 0) {
            EXPECT_GT(element->parent()->getChildIndex(element.get()),
                      element->parent()->getChildIndex(&placed[i - 1]->display()));
        }
    }
    if (!ropeLanded) {
        EXPECT_TRUE(
            logged("Error. Level builder: no class 'view.levelElements.LevelElementRope' for "
                   "'AssetLevelElementRope'"));
    }
    // The element definitions are asked by class name, in record order.
    std::vector<std::string> classes;
    for (const auto& child : expected) classes.push_back(child->className().substr(5));
    EXPECT_THAT(asked, ElementsAreArray(classes));
}

// The builder names the level "House_<h>_Level_<l>"; the table is asked for it with "Asset" in front.
TEST_F(LevelBuild, TheLevelsNameIsLookedUpWithAssetInFront) {
    auto& manager = VelmoraGameFrameworkDepositaryManager::instance();
    std::vector<std::string> asked;
    ScreensRepository::getInstance().setSources(
        [&](const std::string& name) {
            asked.push_back(name);
            return manager.getVirtualDisplayObjectByName(name);
        },
        [&](const std::string& cl) { return manager.getTextures(std::string(GameDepositary::NAME), cl); });
    playLevel(1, 6);
    EXPECT_EQ(LevelsManager::getInstance().getFullLevelName(), "House_2_Level_7");
    EXPECT_THAT(asked, Contains("AssetHouse_2_Level_7"));
    EXPECT_THAT(asked, Not(Contains("House_2_Level_7")));
}

TEST_F(LevelBuild, ALevelBeyondTheTableIsEmpty) {
    playLevel(0, 25);
    EXPECT_EQ(LevelsManager::getInstance().getFullLevelName(), "House_1_Level_26");
    EXPECT_TRUE(physicsController.lock()->elements.empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(ScreensManager::getInstance().hasScreenElements("House_1_Level_26"));
    EXPECT_TRUE(ScreensManager::getInstance().hasScreenElements("House_1_Level_4"));
}

}  // namespace
