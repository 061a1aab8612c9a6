/*
 * Checks how a level layout turns into objects on the play field. SetUp() registers classes,
 * definitions and pictures, describes one level with a composite template, and starts the field,
 * so the level is already built when a test body begins. The tests then look at what reached the
 * physics world, what was created on the field itself and which definitions were asked for. Others
 * rebuild the level, call ScreensManager directly with changed templates, or read the level list
 * from Levels.xml.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <numbers>

#include "GameplayFixture.h"
#include "model/ILevelModel.h"
#include "view/ButtonGame.h"
#include "view/TextFieldGame.h"
#include "view/backGrounds/LevelBackGround.h"

using namespace gameplay_test;
using ::testing::ElementsAre;

namespace {

class LevelBuilderTest : public GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        // A class takes up to three entries: a factory under its package name, a definition under
        // its bare name and a picture count under the name with "Asset" in front.
        // LevelElementGhost has none of them, and the swing has no picture count, since its parts
        // carry the pictures.
        for (const char* cls : {"LevelElementStone64x64", "CompositeLevelElementSwing", "LevelElementBoard",
                                "LevelElementTrunk", "LevelElementBomb"}) {
            addFakeClass(std::string("view.levelElements.") + cls);
            definitions.insert(cls);
        }
        for (const char* cl : {"AssetLevelElementStone64x64", "AssetLevelElementBoard",
                               "AssetLevelElementTrunk", "AssetLevelBackGround3", "AssetLevelElementBomb"})
            pictures[cl] = 2;
        // Width differs from height and one scale from the other, so a mix-up would show. The turn
        // is in degrees here and in radians in the element's record: -135 becomes -3π/4, about
        // -2.356.
        auto stone = child("stone1", "AssetLevelElementStone64x64", 100, 200);
        stone["w"] = 64;
        stone["h"] = 32;
        stone["sx"] = 1.5;
        stone["sy"] = 0.5;
        stone["r"] = -135;
        // The width has a fraction to show that it is cut and not rounded: 100.7 gives a text box
        // 100 wide.
        nlohmann::json label = {{"t", 2},   {"n", "label"},  {"cl", "TextField"}, {"x", 5},
                                {"y", 6},   {"w", 100.7},    {"h", 30},           {"txt", "Hi"},
                                {"fs", 20}, {"fa", "center"}};
        // Tests index the placed elements, so the order matters. Of these nine children, stone1,
        // the two swings and the bomb reach the physics world. The bomb's class has no "Asset" in
        // front and is built all the same.
        layouts["AssetHouse_1_Level_1"] = layout({
            stone,
            child("instance12", "AssetLevelElementStone64x64"),
            child("board_button_x", "AssetLevelElementBoard", 10, 20),
            child("bg", "AssetLevelBackGround3", 7, 8),
            child("ghost", "AssetLevelElementGhost"),
            label,
            child("swing1", "AssetCompositeLevelElementSwing", 300, 400),
            child("swing2", "AssetCompositeLevelElementSwing", 500, 400),
            child("bomb", "LevelElementBomb", 50, 60),
        });
        layouts["AssetCompositeLevelElementSwing"] =
            layout({child("board", "AssetLevelElementBoard", -10, 0),
                    child("trunk", "AssetLevelElementTrunk", 0, 30)});
        // Has to come last, because the level is built from the tables as soon as the field is on
        // the stage.
        startField();
    }
    std::vector<std::string> placedIds() const {
        std::vector<std::string> out;
        // Needs a running play field, since the world is reached through a weak pointer.
        for (const auto& e : physicsController.lock()->elements) out.push_back(e->id());
        return out;
    }
};

TEST_F(LevelBuilderTest, ALayoutBecomesElementsInRecordOrderWithTheRecordsTransform) {
    EXPECT_THAT(placedIds(), ElementsAre("stone1", "swing1", "swing2", "bomb"));
    auto elements = physicsController.lock()->elements;
    auto stone = std::dynamic_pointer_cast<FakeElement>(elements[0]);
    auto model = std::dynamic_pointer_cast<FakeElementModel>(stone->aModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(stone->className(), "AssetLevelElementStone64x64");
    EXPECT_DOUBLE_EQ(model->scaleX, 1.5);
    EXPECT_DOUBLE_EQ(model->scaleY, 0.5);
    EXPECT_DOUBLE_EQ(model->width, 64);
    EXPECT_DOUBLE_EQ(model->height, 32);
    EXPECT_NEAR(model->rotation, -3 * std::numbers::pi / 4, 1e-12);
    EXPECT_FLOAT_EQ(model->pos.x, 100);
    EXPECT_FLOAT_EQ(model->pos.y, 200);
    EXPECT_FLOAT_EQ(stone->rotation(), 0);  // the view stays unturned until the physics world places it
    ASSERT_TRUE(stone->content());
    EXPECT_EQ(stone->content()->numFrames(), 2);

    // Everything else is created on the play field: the button, the backdrop (at the bottom), the text.
    std::shared_ptr<ButtonGame> button;
    std::shared_ptr<LevelBackGround> backdrop;
    std::shared_ptr<TextFieldGame> text;
    for (const auto& v : views().arrObjects()) {
        if (auto b = std::dynamic_pointer_cast<ButtonGame>(v))
            button = b;
        if (auto b = std::dynamic_pointer_cast<LevelBackGround>(v))
            backdrop = b;
        // The play field owns a text field too, the level label. Without this exclusion it could
        // be taken for the one made from the record.
        if (auto t = std::dynamic_pointer_cast<TextFieldGame>(v); t && t != field->levelLabel())
            text = t;
    }
    ASSERT_TRUE(button && backdrop && text);
    EXPECT_EQ(button->name(), "board_button_x");
    EXPECT_FLOAT_EQ(button->scaleWhenDown(), 0.95f);
    EXPECT_EQ(button->parent(), field.get());
    EXPECT_EQ(backdrop->className(), "AssetLevelBackGround3");
    EXPECT_FLOAT_EQ(backdrop->x(), 7);
    // Index 0 is the bottom of the child list, although the backdrop is the fourth child of the
    // layout.
    EXPECT_EQ(field->getChildIndex(backdrop.get()), 0);
    EXPECT_EQ(text->text(), "Hi");
    EXPECT_FLOAT_EQ(text->boxWidth(), 100);
    EXPECT_TRUE(text->autoScale());
    EXPECT_EQ(text->name(), "label");
}

// The board named as a button asks for no definition either. The closing number is dropped for
// LevelBackGround3 but stays part of LevelElementStone64x64. Each swing asks anew for itself and
// for both parts, so the names appear twice.
TEST_F(LevelBuilderTest, ClassNamesFindTheirPackageAndDefinition) {
    // Asked in record order; "instance12", the unknown class and the text field ask nothing.
    EXPECT_THAT(asked, ElementsAre("LevelElementStone64x64", "LevelBackGround", "CompositeLevelElementSwing",
                                   "LevelElementBoard", "LevelElementTrunk", "CompositeLevelElementSwing",
                                   "LevelElementBoard", "LevelElementTrunk", "LevelElementBomb"));
}

TEST_F(LevelBuilderTest, AClassWithoutAFactoryIsLoggedAndSkippedAndLossesAreStillSeen) {
    EXPECT_TRUE(
        logged("Error. Level builder: no class 'view.levelElements.LevelElementGhost' for "
               "'AssetLevelElementGhost'"));
    // A loss is ignored while this flag is up, so it has to be down again even though a class was
    // skipped. The removed safe below shows that losses count.
    EXPECT_FALSE(bus().isChangingLevel);
    auto safe = element("AssetLevelElementSafe");
    // The list of safes is built on a tick; without one, the removal would declare nothing.
    tick();
    safe->destroy(true);
    EXPECT_TRUE(bus().isLevelFailed());
}

TEST_F(LevelBuilderTest, CompositesGetTheirOwnPartsFromTheTemplate) {
    auto elements = physicsController.lock()->elements;
    auto swing1 = std::dynamic_pointer_cast<FakeElement>(elements[1]);
    auto swing2 = std::dynamic_pointer_cast<FakeElement>(elements[2]);
    ASSERT_EQ(swing1->getAllChildren().size(), 2u);
    ASSERT_EQ(swing2->getAllChildren().size(), 2u);
    EXPECT_EQ(swing1->getChildById("board")->className(), "AssetLevelElementBoard");
    // Both swings come from one template. Equal pointers would mean that they share a part, and
    // moving one swing's board would move the other's.
    EXPECT_NE(swing1->getChildById("board"), swing2->getChildById("board"));
    EXPECT_FALSE(swing1->content());  // the composite itself has no picture
    EXPECT_TRUE(swing1->getChildById("trunk")->content());
}

TEST_F(LevelBuilderTest, BuildingTheSameLevelAgainGivesNewObjects) {
    // This copy keeps the old elements alive, so isDead() can still be read and no new element can
    // end up at an old one's address, which would spoil the comparison.
    auto before = physicsController.lock()->elements;
    bus().sendNotification("create_level");
    auto after = physicsController.lock()->elements;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NE(after[i], before[i]);
        EXPECT_TRUE(before[i]->isDead());
    }
    EXPECT_EQ(GameEngine::instance().current_level(), 0u);
}

TEST_F(LevelBuilderTest, ACompositeTemplateNamingItselfStopsAtTheDepthLimit) {
    // Replaced after the level was built, so the request below is the one that meets the endless
    // nesting. The outer element is still returned; the logged error names the template at which
    // the descent stopped.
    layouts["AssetCompositeLevelElementSwing"] = layout({child("again", "AssetCompositeLevelElementSwing")});
    auto built = ScreensManager::getInstance().getCompletedScreenElements("CompositeLevelElementSwing");
    EXPECT_EQ(built.size(), 1u);
    EXPECT_TRUE(logged(
        "Error. Level builder: the composite templates nest too deep at 'AssetCompositeLevelElementSwing'"));
    EXPECT_TRUE(ScreensManager::getInstance().getCompletedScreenElements("House_9_Level_9").empty());
}

TEST_F(LevelBuilderTest, ACompositeAsksNoPicturesOfItsOwnOnlyItsPartsDo) {
    // The template's parts carry the pictures; asking for the composite's own class would only make the
    // asset store search every store and warn about a picture no composite has.
    std::vector<std::string> pictureLookups;
    // Installed after the first build, so pictureLookups holds the requests of the build below.
    // Each class gets a picture here, whatever the pictures table says.
    ScreensRepository::getInstance().setSources(
        [this](const std::string& name) -> std::shared_ptr<VirtualDisplayObject> {
            auto it = layouts.find(name);
            if (it == layouts.end())
                return nullptr;
            return std::make_shared<VirtualDisplayObject>(std::make_shared<const nlohmann::json>(it->second));
        },
        [&](const std::string& className) {
            pictureLookups.push_back(className);
            return std::vector<std::shared_ptr<display::Texture>>{display_test::solidTexture(40, 20)};
        });
    auto built = ScreensManager::getInstance().getCompletedScreenElements("House_1_Level_1");
    ASSERT_FALSE(built.empty());
    EXPECT_THAT(pictureLookups, ::testing::Not(::testing::Contains("AssetCompositeLevelElementSwing")));
    EXPECT_THAT(pictureLookups, ::testing::Contains("AssetLevelElementTrunk"));
    EXPECT_THAT(pictureLookups, ::testing::Contains("AssetLevelElementStone64x64"));
    EXPECT_THAT(pictureLookups, ::testing::Contains("AssetLevelElementBoard"));
}

TEST_F(LevelBuilderTest, TheLevelListGivesCopiesWithTheirHelpPage) {
    auto& levels = LevelsRepository::getInstance();
    EXPECT_EQ(levels.size(), 75u);
    auto h2l4 = levels.getNewLevelModelById("House_2_Level_4");
    EXPECT_EQ(h2l4->id(), "House_2_Level_4");
    EXPECT_EQ(h2l4->helpPage(), 7);
    EXPECT_EQ(h2l4->currentLevelNum(), 0);
    EXPECT_EQ(levels.getNewLevelModelById("House_1_Level_5")->helpPage(), 0);
    // The list has no such level. The answer is a blank model and not null, so its fields can be
    // read directly.
    auto blank = levels.getNewLevelModelById("House_4_Level_1");
    EXPECT_EQ(blank->id(), "");
    EXPECT_EQ(blank->helpPage(), 0);
    // Leading digits count and the rest is ignored, so "12abc" gives 12. Empty text, zero and a
    // negative number give 0.
    for (auto [text, page] :
         std::vector<std::pair<const char*, int>>{{"12abc", 12}, {"", 0}, {"-3", 0}, {"0", 0}})
        EXPECT_EQ(LevelsRepository::helpPageOf(text), page) << text;
}

TEST_F(LevelBuilderTest, TheFirstEntryOfALevelWins) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the list is read again.
    std::ofstream(root_ / "package" / "data" / "Levels.xml")
        << "<Levels><!-- x --><level><id>h1_lvl_2</id><helpPage>4</helpPage></level>"
           "<level><id>h1_lvl_2</id><helpPage>9</helpPage></level></Levels>";
    // Makes the next getInstance() start from the new file instead of the list it has.
    LevelsRepository::resetForTests();
    // The file's h1_lvl_2 is looked up as House_1_Level_2. The second entry neither replaces page
    // 4 nor adds to the size.
    EXPECT_EQ(LevelsRepository::getInstance().getNewLevelModelById("House_1_Level_2")->helpPage(), 4);
    EXPECT_EQ(LevelsRepository::getInstance().size(), 1u);
}

}  // namespace
