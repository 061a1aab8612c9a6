// Bonus stars and removable elements: one removal per trigger burst, its clip, report and sound, and the
// level's star count.
#include "mainroad/MainRoadFixture.h"
#include "view/levelElements/mainroad/LevelElementBonus.h"
#include "view/levelElements/settings/AdapterLevelElementRemovable.h"

namespace mainroad_test {
namespace {

// Stands in for an ice block: removed by a tap, with its clip and sound.
class StandInIce : public LevelElement {
  public:
    explicit StandInIce(std::shared_ptr<IModel> record) : LevelElement(std::move(record)) {}
    void create(bool addToStage = false, display::Sprite* ownContainer = nullptr) override {
        LevelElement::create(addToStage, ownContainer);
        setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
        setAnimationClassName("AnimationIce");
        setSoundRemoveId(sound);
        if (!adapter())
            setAdapter(AdapterRegistry::make("AdapterLevelElementRemovable",
                                             std::static_pointer_cast<LevelElement>(shared_from_this())));
    }
    std::string sound = "AssetSound16";
};

class BonusTest : public MainRoadFixture {
  public:
    std::shared_ptr<LevelElementBonus> star(double x, double y) {
        return place<LevelElementBonus>("LevelElementBonus", x, y, 42, 49, 16, "bonus");
    }
    std::shared_ptr<TestElement> ball(double x, double y) {
        auto e = std::make_shared<TestElement>(recordOf("LevelElementBall", x, y, 40, 40), 40, 40, false);
        field->addObjectToWorld(e);
        return e;
    }
};

// A ball falling through a star collects it: the star leaves once, its burst shown 11 left and 13 up of
// where it stood, its chime played, and the level counts it.
TEST_F(BonusTest, ABallThroughAStarCollectsItOnce) {
    floor();
    auto s = star(300, 600);
    EXPECT_FALSE(s->content()->touchable());
    auto b = ball(301, 400);
    const float x = s->x(), y = s->y();
    for (int i = 0; i < 120 && !s->isDead(); ++i) tick();
    ASSERT_TRUE(s->isDead());
    tick(5);
    ASSERT_EQ(animations.size(), 1u);
    ASSERT_TRUE(animations[0].pCoords);
    EXPECT_FLOAT_EQ(animations[0].pCoords->x, x + LevelElementBonus::CLIP_SHIFT_X);
    EXPECT_FLOAT_EQ(animations[0].pCoords->y, y + LevelElementBonus::CLIP_SHIFT_Y);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->className(), "AnimationBonus");
    EXPECT_EQ(soundCount("AssetSound02"), 1);
    EXPECT_EQ(LevelsManager::getInstance().currentStars, 1);
    EXPECT_FALSE(b->isDead());
}

// Many triggers before a step remove a star once; a level counts no more than three stars, however many
// are collected.
TEST_F(BonusTest, TriggersBeforeAStepRemoveOnceAndTheCountStopsAtThree) {
    std::vector<std::shared_ptr<LevelElementBonus>> stars;
    for (int i = 0; i < 4; ++i) stars.push_back(star(100 + 120 * i, 300));
    tick();
    for (const auto& s : stars) {
        s->adapter()->activateElement();
        model->reactionRemove(s->arrBodies()[0], nullptr);  // "remove", as a contact runs it
        tick();
        EXPECT_TRUE(s->isDead());
    }
    tick(3);
    EXPECT_EQ(soundCount("AssetSound02"), 4);
    EXPECT_EQ(animations.size(), 4u);
    EXPECT_EQ(LevelsManager::getInstance().currentStars, 3);
    EXPECT_EQ(host->shownStars, (std::vector<unsigned>{1, 2, 3}));
}

// A tapped block goes on the next tick with its own clip and sound, and is no star; one without a
// removal sound goes silently.
TEST_F(BonusTest, ATappedBlockGoesOnTheNextTickAndCountsNoStar) {
    auto still = [this](double x) {
        auto r = recordOf("LevelElementBall", x, 300, 64, 64);
        r->setPhType(BodyType::Static);
        return r;
    };
    auto ice = std::make_shared<StandInIce>(still(200));
    ice->setContent(std::make_shared<display::MovieClip>(
        std::vector<std::shared_ptr<display::Texture>>{display_test::solidTexture(64, 64)}));
    ice->setClassName("AssetLevelElementIceSmallCube");
    field->addObjectToWorld(ice);
    auto quiet = std::make_shared<StandInIce>(still(500));
    quiet->sound.clear();
    quiet->setContent(std::make_shared<display::MovieClip>(
        std::vector<std::shared_ptr<display::Texture>>{display_test::solidTexture(64, 64)}));
    field->addObjectToWorld(quiet);
    tick();
    tapOn(ice);
    tapOn(ice);
    quiet->adapter()->activateElement();
    EXPECT_FALSE(ice->isDead());
    const float x = ice->x(), y = ice->y();
    tick();
    EXPECT_TRUE(ice->isDead());
    tick();  // the adapter after one that removed its element misses that tick
    EXPECT_TRUE(quiet->isDead());
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_FLOAT_EQ(animations[0].pCoords->x, x);
    EXPECT_FLOAT_EQ(animations[0].pCoords->y, y);
    EXPECT_EQ(clips[0]->className(), "AnimationIce");
    EXPECT_EQ(sounds, std::vector<std::string>{"AssetSound16"});
    EXPECT_EQ(LevelsManager::getInstance().currentStars, 0);
}

}  // namespace
}  // namespace mainroad_test
