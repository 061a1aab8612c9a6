// The effect clips: what each class is, and how the effect commands build them and the per-tick update
// plays, holds and removes them.
#include <gmock/gmock.h>

#include "LevelElementsFixture.h"
#include "model/NotificationBodies.h"
#include "platform/display/MovieClip.h"
#include "view/levelElements/animations/EffectClips.h"
#include "view/levelElements/explosions/LevelExplosionBomb.h"

using namespace levelelements_test;

namespace {

// Checks effect clips from two sides. A parameterised test makes each listed class through the
// class registry and compares its names and end-of-play flags with its row. The fixture tests then
// run clips on a play field: frame counts go into pictures first, a clip is made by a bus command
// or by create(), and tick() advances it. Whether a clip is still live is read from the object
// list in views(). A clip with frames either leaves after its last frame or holds it, and clearing
// the level removes both kinds.
struct ClipClass {
    const char* group;
    const char* name;
    bool held;
};

void PrintTo(const ClipClass& c, std::ostream* os) {
    *os << c.name;
}

class ClipClasses : public ::testing::TestWithParam<ClipClass> {};

TEST_P(ClipClasses, TheClipNamesItsFramesAndWhetherItStaysAtItsEnd) {
    const ClipClass& want = GetParam();
    // The group constant is joined to the name with nothing between them, so it has to end in its
    // own separator. The factory gets null for both arguments, so the clip must manage without a
    // model.
    auto factory = Imports::getClassByName(std::string(want.group) + want.name);
    ASSERT_TRUE(factory);
    auto clip = std::dynamic_pointer_cast<LevelElementAnimation>(factory(nullptr, nullptr));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->classId(), std::string("Asset") + want.name);
    EXPECT_EQ(clip->className(), want.name);
    EXPECT_FALSE(clip->isPhysicsObject());
    EXPECT_FALSE(clip->aModel());
    // The end flags are opposites, and the row's one held value decides both: AnimationIce is
    // removed at its end and does not stop, AnimationSafe does the reverse.
    EXPECT_EQ(clip->removeOnEndContentFrame(), !want.held);
    EXPECT_EQ(clip->stopOnEndContentFrame(), want.held);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipClasses,
                         ::testing::Values(ClipClass{Imports::ANIMATIONS, "AnimationBonus", false},
                                           ClipClass{Imports::ANIMATIONS, "AnimationDestroyBox", false},
                                           ClipClass{Imports::ANIMATIONS, "AnimationIce", false},
                                           ClipClass{Imports::ANIMATIONS, "AnimationGreen", false},
                                           ClipClass{Imports::ANIMATIONS, "AnimationSpring", false},
                                           ClipClass{Imports::ANIMATIONS, "AnimationShootCannon", false},
                                           ClipClass{Imports::ANIMATIONS, "AnimationSafe", true},
                                           ClipClass{Imports::ANIMATIONS, "AnimationBoss1", true},
                                           ClipClass{Imports::ANIMATIONS, "AnimationBoss2", true},
                                           ClipClass{Imports::ANIMATIONS, "AnimationBoss3", true},
                                           ClipClass{Imports::EXPLOSIONS, "LevelExplosionBomb", false}),
                         [](const ::testing::TestParamInfo<ClipClass>& info) {
                             // The class name becomes the suffix of the test name, so each row
                             // needs a different one, made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A clip class that names no frames.
class UnnamedClip : public LevelElementAnimation {};

class EffectClips : public LevelElementsFixture {
  public:
    // Returns the first listed object that casts to T, or null. With two live clips of one class
    // the later one would be missed, so keep to one per class when using it.
    template <class T>
    std::shared_ptr<T> registered() {
        for (const auto& v : views().arrObjects())
            if (auto t = std::dynamic_pointer_cast<T>(v))
                return t;
        return nullptr;
    }
    // Compares pointers, so it asks about this very clip and not its class. The caller's shared
    // pointer keeps a removed clip alive, so its parent can still be read.
    bool isRegistered(const std::shared_ptr<IAppValue>& v) {
        const auto& list = views().arrObjects();
        return std::find(list.begin(), list.end(), v) != list.end();
    }
    // The clip a removed block asks for, as the removable behaviour asks for it.
    template <class T>
    std::shared_ptr<T> removalClipOf(const std::shared_ptr<LevelElement>& element,
                                     bool ownContainer = false) {
        // animationClassName stays unset, so the element's own clip name has to decide the class.
        // The result is null when the element names none.
        AnimationRequest request;
        request.levelElement = element;
        request.pCoords = platform::display::Point{120, 340};
        if (ownContainer)
            request.isOwnContainer = true;
        bus().sendNotification("create_animation", request);
        return registered<T>();
    }
};

TEST_F(EffectClips, ARemovedClipShowsFrameZeroThenOneFramePerTickAndLeavesAtItsTenthTick) {
    pictures["AssetAnimationIce"] = 10;
    auto ice = build("LevelElementIce96x96");
    ASSERT_TRUE(ice);
    auto clip = removalClipOf<AnimationIce>(ice);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->content());
    EXPECT_EQ(clip->parent(), field.get());
    EXPECT_FLOAT_EQ(clip->x(), 120);
    EXPECT_FLOAT_EQ(clip->y(), 340);
    EXPECT_EQ(clip->frameEnd(), 10);
    EXPECT_EQ(clip->content()->currentFrame(), 0);
    EXPECT_FALSE(clip->content()->isPlaying()) << "the per-tick update steps it, not the ticker";
    // Ten frames are numbered 0 to 9 and tick k shows frame k, so tick 9 shows the last. The tenth
    // tick has no frame left and takes the clip off the list and off its parent.
    for (int k = 1; k <= 9; ++k) {
        tick();
        ASSERT_TRUE(isRegistered(clip)) << "tick " << k;
        EXPECT_EQ(clip->content()->currentFrame(), k);
    }
    tick();
    EXPECT_FALSE(isRegistered(clip));
    EXPECT_EQ(clip->parent(), nullptr);
}

TEST_F(EffectClips, AHeldClipStaysOnItsLastFrameInTheElementsContainer) {
    pictures["AssetAnimationSafe"] = 12;
    auto holder = build("LevelElementStone192x64");
    ASSERT_TRUE(holder);
    auto clip = removalClipOf<AnimationSafe>(holder, true);
    // Also clears the way for the second request: with no AnimationSafe listed yet, the one found
    // later can only come from there.
    ASSERT_FALSE(clip) << "the stone names no clip";
    AnimationRequest request;
    request.levelElement = holder;
    request.animationClassName = "AnimationSafe";
    request.isOwnContainer = true;
    bus().sendNotification("create_animation", request);
    clip = registered<AnimationSafe>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->parent(), holder->container().get());
    // Frame 11 is reached at tick 11. The twelfth tick would remove a clip that is not held, so it
    // is the first one to prove the hold.
    tick(12);
    ASSERT_TRUE(isRegistered(clip));
    EXPECT_EQ(clip->content()->currentFrame(), 11);
    EXPECT_FALSE(clip->playContent());
    tick(100);
    ASSERT_TRUE(isRegistered(clip));
    EXPECT_EQ(clip->content()->currentFrame(), 11);
    EXPECT_EQ(clip->parent(), holder->container().get());
}

TEST_F(EffectClips, TheBlastClipPlaysItsFramesAndLeaves) {
    pictures["AssetLevelExplosionBomb"] = 12;
    auto stone = build("LevelElementStone64x64");
    ASSERT_TRUE(stone);
    bus().sendNotification("create_explosion", ExplosionRequest::of("LevelExplosionBomb", stone));
    auto blast = registered<LevelExplosionBomb>();
    ASSERT_TRUE(blast);
    ASSERT_TRUE(blast->content());
    EXPECT_EQ(blast->content()->numFrames(), 12);
    tick(11);
    ASSERT_TRUE(isRegistered(blast));
    EXPECT_EQ(blast->content()->currentFrame(), 11);
    tick();
    EXPECT_FALSE(isRegistered(blast));
}

TEST_F(EffectClips, AClipWithoutFramesNeverPlaysAndStaysUntilTheLevelIsCleared) {
    auto unnamed = std::make_shared<UnnamedClip>();
    unnamed->create(true, field.get());
    EXPECT_FALSE(unnamed->content());
    tick(50);
    ASSERT_TRUE(isRegistered(unnamed));
    EXPECT_EQ(unnamed->frame(), 0);
    // A clip class whose frames are missing from the atlas behaves the same way.
    auto spring = std::make_shared<AnimationSpring>();
    spring->create(true, field.get());
    EXPECT_FALSE(spring->content());
    tick(5);
    EXPECT_TRUE(isRegistered(spring));
    field->clearLevel();
    EXPECT_FALSE(isRegistered(unnamed));
    EXPECT_FALSE(isRegistered(spring));
}

TEST_F(EffectClips, ALevelClearRemovesRunningAndHeldClips) {
    pictures["AssetAnimationDestroyBox"] = 10;
    pictures["AssetAnimationSafe"] = 4;
    auto running = std::make_shared<AnimationDestroyBox>();
    running->create(true, field.get());
    auto held = std::make_shared<AnimationSafe>();
    held->create(true, field.get());
    // Six ticks fall between the two lengths: the four-frame clip has stopped on frame 3 while the
    // ten-frame clip is still under way, so one clear has to handle both states.
    tick(6);
    ASSERT_TRUE(isRegistered(running));
    ASSERT_TRUE(isRegistered(held));
    ASSERT_FALSE(held->playContent()) << "held on its last frame";
    field->clearLevel();
    EXPECT_FALSE(isRegistered(running));
    EXPECT_FALSE(isRegistered(held));
    EXPECT_EQ(running->parent(), nullptr);
    EXPECT_EQ(held->parent(), nullptr);
}

TEST_F(EffectClips, PuttingAClipOnTheStageDoesNotCreateItAndAClipIgnoresTouches) {
    pictures["AssetAnimationGreen"] = 10;
    auto green = std::make_shared<AnimationGreen>();
    field->addChild(green);
    EXPECT_FALSE(isRegistered(green));
    EXPECT_FALSE(green->content());
    // Taken off again so that create() does the placing, and the content checked next comes from
    // create() and not from addChild().
    green->removeFromParent();
    green->create(true, field.get());
    ASSERT_TRUE(green->content());
    EXPECT_FALSE(green->touchable());
    // The clip's local point is turned into stage coordinates for the hit test. The hit may be
    // null or some other object; only the clip and its content are ruled out.
    const auto centre = green->localToGlobal({10, 5});
    auto* hit = stage->hitTest(centre);
    EXPECT_NE(hit, green.get());
    EXPECT_NE(hit, green->content().get());
}

}  // namespace
