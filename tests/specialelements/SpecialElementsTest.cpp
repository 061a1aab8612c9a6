// The special element classes on the physics world: sizes and pivots against their bodies, the bombs' and
// rockets' extra clips, touch actions, the adapters asked for by name and the off-stage exemptions.
#include <cmath>

#include "platform/physics/PivotJoint.h"
#include "specialelements/SpecialElementsFixture.h"
#include "view/levelElements/special/ExplosiveElements.h"
#include "view/levelElements/special/RocketElements.h"

namespace special_test {
namespace {

using physics::BodyType;

class SpecialElementsTest : public SpecialElementsFixture {};

// Each class trims the shape size that the layout gives and sets its pivot from the trimmed size. The
// physics world puts the body's centre half the trimmed size from the layout corner and the picture's
// pivot on the body, so the pivot (with the picture's own) must be where the picture draws the body.
TEST_F(SpecialElementsTest, SizeCorrectionsAndPivotsPutThePictureOnItsBody) {
    struct Case {
        const char* name;
        double w, h;              // layout size
        double ws, hs;            // shape size
        double centreX, centreY;  // the body's centre in the picture
        double picX, picY;        // the picture's own pivot
    };
    const Case cases[] = {
        {"LevelElementBomb", 112, 105, 82, 105, 55, 62.5, 0, 0},
        {"LevelElementRedBomb", 72, 72, 69, 72, 43.5, 45, 0, 0},
        {"LevelElementBarrel", 72, 96, 64, 91, 37, 50.5, 0, 0},
        {"LevelElementRocketVertical", 72, 140, 54, 105, 33, 57.5, 6, 5},
        {"LevelElementTonna", 80, 96, 80, 96, 40, 56, 0, 0},
        {"LevelElementTrunkCannonLeft", 195, 164, 177, 134, 88.5, 79, 0, 12},
        {"LevelElementBall", 48, 48, 48, 48, 24, 24, 0, 0},
        {"LevelElementSimpleSmallExplosive", 40, 40, 40, 40, 20, 20, 0, 0},
        {"LevelElementPlummet", 64, 72, 64, 72, 32, 36, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = 200, y = 300;
        auto e = make(c.name, c.w, c.h, x, y);
        ASSERT_TRUE(e);
        EXPECT_DOUBLE_EQ(e->widthStart(), c.ws);
        EXPECT_DOUBLE_EQ(e->heightStart(), c.hs);
        EXPECT_FLOAT_EQ(e->content()->pivotX(), static_cast<float>(c.picX));
        EXPECT_FLOAT_EQ(e->content()->pivotY(), static_cast<float>(c.picY));
        EXPECT_NEAR(e->pivotX() + e->content()->pivotX(), c.centreX, 1e-3);
        EXPECT_NEAR(e->pivotY() + e->content()->pivotY(), c.centreY, 1e-3);
        ASSERT_EQ(e->arrBodies().size(), 1u);
        const auto box = e->arrBodies().front()->bounds();
        const bool circle = e->elementModel()->form() == "circle";
        EXPECT_NEAR(box.width(), c.ws, 1e-6);
        EXPECT_NEAR(box.height(), circle ? c.ws : c.hs, 1e-6);
        const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2 - 170;
        EXPECT_NEAR(cx, x + c.ws / 2, 1e-3);
        EXPECT_NEAR(cy, y + c.hs / 2, 1e-3);
        // From the next step on the picture's pivot follows the body's origin, its centre.
        tick();
        const auto p = e->arrBodies().front()->position();
        EXPECT_NEAR(e->x(), p.x, 1e-3);
        EXPECT_NEAR(e->y(), p.y - 170, 1e-3);
    }
}

// The spring's body is 60 high whatever height the layout draws it; its body hangs from the layout corner.
TEST_F(SpecialElementsTest, TheSpringIsSixtyHighWhateverTheLayoutGives) {
    for (double h : {40.0, 64.0, 90.0}) {
        SCOPED_TRACE(h);
        auto spring = make("LevelElementSpring", 96, h, 100, 500);
        ASSERT_TRUE(spring);
        EXPECT_DOUBLE_EQ(spring->heightStart(), 60);
        EXPECT_EQ(spring->animationClassName(), "AnimationSpring");
        const auto box = spring->arrBodies().front()->bounds();
        EXPECT_NEAR(box.height(), 60, 1e-6);
        EXPECT_NEAR(box.width(), 96, 1e-6);
    }
}

// A bomb's spark waits hidden and stopped on the frame juggler with its centre on the fuse's tip; lighting
// it shows and plays it, and lighting it again leaves it burning.
TEST_F(SpecialElementsTest, ABombsSparkSitsOnTheFuseAndBurnsOnceLit) {
    struct Case {
        const char* name;
        double w, h;
        double tipX, tipY;  // the fuse's tip in the picture
    };
    for (const Case& c :
         {Case{"LevelElementBomb", 112, 105, 65, 17.5}, Case{"LevelElementRedBomb", 72, 72, 51.5, 30}}) {
        SCOPED_TRACE(c.name);
        auto bomb = std::dynamic_pointer_cast<FusedBomb>(make(c.name, c.w, c.h));
        ASSERT_TRUE(bomb);
        auto spark = bomb->fuseFlame();
        ASSERT_TRUE(spark);
        EXPECT_EQ(spark->parent(), bomb.get());
        EXPECT_FALSE(spark->visible());
        EXPECT_FALSE(spark->isPlaying());
        EXPECT_TRUE(stage->juggler().contains(spark.get()));
        EXPECT_NEAR(spark->x() + spark->width() / 2, c.tipX, 1e-3);
        EXPECT_NEAR(spark->y() + spark->height() / 2, c.tipY, 1e-3);
        bomb->useAdditionalElements();
        EXPECT_TRUE(spark->visible());
        EXPECT_TRUE(spark->isPlaying());
        bomb->useAdditionalElements();
        EXPECT_TRUE(spark->visible());
        EXPECT_TRUE(spark->isPlaying());
    }
}

// Bombs and barrels loop their picture from a random frame at 31 frames per second of content: at 60
// ticks a second, one frame every second tick.
TEST_F(SpecialElementsTest, BombAndBarrelPicturesLoopFromARandomFrameEverySecondTick) {
    random = 0.5;
    auto bomb = make("LevelElementBomb", 112, 105, 200, 200, 0, {}, 30);
    auto barrel = make("LevelElementBarrel", 72, 96, 400, 200, 0, {}, 16);
    auto red = make("LevelElementRedBomb", 72, 72, 600, 200, 0, {}, 4);
    tick();
    EXPECT_EQ(bomb->frame(), 15);
    EXPECT_EQ(barrel->frame(), 8);
    tick();
    EXPECT_EQ(bomb->frame(), 16);
    tick(2);
    EXPECT_EQ(bomb->frame(), 17);
    EXPECT_EQ(barrel->frame(), 10);
    EXPECT_EQ(red->frame(), 0);  // the red bomb's picture stands still
}

// The rocket's two flames are hidden until a true value lights them and any other value puts them out;
// the picture stands in front of them. A rocket that a layout turns keeps its flames where an upright one
// has them on its own frame.
TEST_F(SpecialElementsTest, TheVerticalRocketsFlamesFollowItsAdapterAndItsOwnFrame) {
    auto rocket =
        std::dynamic_pointer_cast<LevelElementRocketVertical>(make("LevelElementRocketVertical", 72, 140));
    ASSERT_TRUE(rocket);
    auto first = rocket->firstFlame(), second = rocket->secondFlame();
    ASSERT_TRUE(first && second);
    for (const auto& flame : {first, second}) {
        EXPECT_EQ(flame->parent(), rocket.get());
        EXPECT_FALSE(flame->visible());
        EXPECT_TRUE(stage->juggler().contains(flame.get()));
    }
    EXPECT_FLOAT_EQ(first->x(), -8);
    EXPECT_FLOAT_EQ(first->y(), 42);
    EXPECT_NEAR(first->rotation(), kPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(second->y(), 90);
    EXPECT_NEAR(second->rotation(), -kPi / 2, 1e-6);
    // 10 units in from the right edge of the rocket and its first flame (the picture is drawn 6 left of
    // the element's origin, the first flame reaches 20 left of -8).
    const float left = std::min(-28.0f, -6.0f), right = 72.0f - 6.0f, flameWidth = 40;
    EXPECT_NEAR(second->x(), right - left - flameWidth - 10, 1e-3);
    EXPECT_EQ(rocket->getChildIndex(rocket->content().get()), rocket->numChildren() - 1);

    const NotificationBody on = true, off = false, nothing;
    rocket->useAdditionalElements(on);
    EXPECT_TRUE(first->visible() && second->visible());
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
    rocket->useAdditionalElements(off);
    EXPECT_FALSE(first->visible() || second->visible());
    EXPECT_FALSE(first->isPlaying() || second->isPlaying());
    rocket->useAdditionalElements(1.0);
    EXPECT_TRUE(first->visible() && second->visible());
    rocket->useAdditionalElements(nothing);
    EXPECT_FALSE(first->visible() || second->visible());

    for (double degrees : {90.0, 180.0, -45.0}) {
        SCOPED_TRACE(degrees);
        auto turned = std::dynamic_pointer_cast<LevelElementRocketVertical>(
            make("LevelElementRocketVertical", 72, 140, 300, 300, degrees));
        ASSERT_TRUE(turned && turned->secondFlame());
        EXPECT_FLOAT_EQ(turned->secondFlame()->x(), second->x());
    }
}

// The rocket body's tail flame is hidden until its hook shows it.
TEST_F(SpecialElementsTest, TheRocketBodysFlameShowsWhenLit) {
    auto body = std::dynamic_pointer_cast<LevelElementRocketBody>(make("LevelElementRocketBody", 168, 56));
    ASSERT_TRUE(body && body->flame());
    EXPECT_FLOAT_EQ(body->flame()->x(), -61);
    EXPECT_FLOAT_EQ(body->flame()->y(), 2);
    EXPECT_FALSE(body->flame()->visible());
    body->useAdditionalElements();
    EXPECT_TRUE(body->flame()->visible());
    EXPECT_TRUE(body->flame()->isPlaying());
    EXPECT_TRUE(body->isCompositePart());
}

// Every explosive asks for the bomb behaviour, but only the bombs take a touch: a barrel or a small
// explosive is lit by a blast or a reaction alone.
TEST_F(SpecialElementsTest, OnlyTheBombsAreLitByATouch) {
    standIn("AdapterLevelElementBomb");
    struct Case {
        const char* name;
        double w, h;
        int activations;
    };
    const Case cases[] = {
        {"LevelElementBomb", 112, 105, 1},
        {"LevelElementRedBomb", 72, 72, 1},
        {"LevelElementBarrel", 72, 96, 0},
        {"LevelElementSimpleSmallExplosive", 40, 40, 0},
        {"LevelElementRectSimpleSmallExplosive", 48, 48, 0},
    };
    double x = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = make(c.name, c.w, c.h, x, 200);
        x += 140;
        auto adapter = counting(e);
        ASSERT_TRUE(adapter);
        EXPECT_EQ(adapter->inits, 1);
        touch(e);
        EXPECT_EQ(adapter->activations, c.activations);
    }
}

// Each device asks for its behaviour by name; a name that nobody has built leaves the element without
// one, and it still gets its body.
TEST_F(SpecialElementsTest, DevicesAskForTheirBehaviourByName) {
    const std::pair<const char*, const char*> devices[] = {
        {"LevelElementRocketVertical", "AdapterLevelElementRocketVertical"},
        {"LevelElementSpring", "AdapterLevelElementSpring"},
        {"LevelElementResizeBox", "AdapterLevelElementResizableBox"},
        {"LevelElementTonna", "AdapterCompositeTonna"},
        {"LevelElementSmallFixedBoardRight", "AdapterLevelElementWorldJoint"},
        {"LevelElementRandomCreation", "AdapterLevelElementRandomCreation"},
        {"LevelElementBoardWood", "AdapterLevelElementRemovable"},
    };
    double x = 50;
    for (const auto& [cls, adapterName] : devices) {
        SCOPED_TRACE(cls);
        const bool built = AdapterRegistry::has(adapterName);
        auto bare = make(cls, 64, 64, x, 600);
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->arrBodies().size(), 1u);
        if (!built) {
            EXPECT_FALSE(bare->adapter());
        }
        standIn(adapterName);
        auto e = make(cls, 64, 64, x, 300);
        x += 100;
        auto adapter = counting(e);
        ASSERT_TRUE(adapter);
        EXPECT_EQ(lastStandIn(adapterName), adapter);
        EXPECT_EQ(adapter->inits, 1);
    }
}

// A tap on a chain part switches off its first pivot joint and shows its release frame.
TEST_F(SpecialElementsTest, ATapOnAChainPartReleasesItsJointAndShowsFrameTwo) {
    auto chain = make("LevelElementChainPart1", 28, 28, 300, 300, 0, {}, 8);
    ASSERT_TRUE(chain && !chain->arrBodies().empty());
    auto joint = physics::PivotJoint::create(world->space()->worldBody(), chain->arrBodies().front(), {}, {});
    world->space()->add(joint);
    chain->arrPivotJoints().push_back(joint);
    touch(chain);
    EXPECT_FALSE(joint->enabled());
    EXPECT_EQ(chain->content()->currentFrame(), 2);
    EXPECT_TRUE(chain->isCompositePart());
}

// The vertical rocket and the spawner may stand or fly beyond the stage; other elements there go.
TEST_F(SpecialElementsTest, TheRocketAndTheSpawnerAreNeverRemovedForLeavingTheStage) {
    auto rocket = make("LevelElementRocketVertical", 72, 140, -700, 300, 0, "rocket");
    auto spawner = make("LevelElementRandomCreation", 64, 64, 1200, 300, 0, "random_AssetLevelElementBall");
    auto ball = make("LevelElementBall", 48, 48, -700, 600, 0, "ball");
    ASSERT_TRUE(rocket && spawner && ball);
    tick(3);
    EXPECT_FALSE(rocket->isDead());
    EXPECT_FALSE(spawner->isDead());
    EXPECT_TRUE(ball->isDead());
}

}  // namespace
}  // namespace special_test
