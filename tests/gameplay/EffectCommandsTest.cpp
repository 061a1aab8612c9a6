/*
 * Sends effect and element requests over the bus and inspects what the commands put on the play
 * field. Each test places a fake element, builds a request around it, sends the matching create
 * notification, and then usually fetches the newest matching view from the registry. The send has
 * done its work by the time it returns, so most results are checked without a tick; following and
 * running empty need ticks. Emitters also need the stage's time to advance.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "GameplayFixture.h"
#include "model/NotificationBodies.h"
#include "utils/XMLassets.h"
#include "view/particles/GameParticle.h"

using namespace gameplay_test;

namespace {

// An effect clip as the effect clip classes will be: a level element without body that removes itself at
// its last frame.
class FakeClip : public FakeElement {
  public:
    // The size differs from the 60 by 40 that at() gives elements, so the pivot check can tell
    // clip and element apart. Setting removeOnEnd here lets a later case show that a request does
    // not clear it.
    FakeClip() {
        setIsPhysicsObject(false);
        removeOnEnd = true;
        wMax = 100;
        hMax = 80;
    }
};

// The blast clip: its own class name holds "Bomb".
class LevelExplosionBomb : public FakeClip {};

class EffectCommandsTest : public GameplayFixture {
  public:
    // Classes are registered under their full dotted names, while the requests name them by the
    // last part only, such as LevelExplosionBomb. The shell cannon also gets a definition and a
    // picture entry, under the plain and the Asset-prefixed name.
    void SetUp() override {
        GameplayFixture::SetUp();
        Imports::addPlainClass<LevelExplosionBomb>("view.levelElements.explosions.LevelExplosionBomb");
        Imports::addPlainClass<FakeClip>("view.levelElements.animations.AnimationDestroyBox");
        addFakeClass("view.levelElements.LevelElementShellCannon");
        definitions.insert("LevelElementShellCannon");
        pictures["AssetLevelElementShellCannon"] = 1;
        startField();
    }
    // Position and rotation are in the play field's coordinates. The 60 by 40 size enters the
    // expected blast pivots, so changing it changes those numbers.
    std::shared_ptr<FakeElement> at(const std::string& className, float x, float y, float rotation = 0) {
        auto e = element(className);
        e->setPosition(x, y);
        e->setRotation(rotation);
        e->wMax = 60;
        e->hMax = 40;
        return e;
    }
    // Walks the registry from its end, so the view registered last wins, even when an earlier clip
    // is still shown. The dynamic cast also accepts derived types: asking for FakeClip finds a
    // LevelExplosionBomb. Gives null when nothing matches.
    template <class T>
    std::shared_ptr<T> last() {
        const auto& list = views().arrObjects();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<T>(*it))
                return t;
        return nullptr;
    }
};

TEST_F(EffectCommandsTest, TheBlastShowsWhereTheDestroyedElementWasShakesAndSoundsOnce) {
    auto bomb = at("AssetLevelElementBomb", 200, 300, 0.5f);
    // The request is built while the bomb is still in place; the move to (-1, -1) below would show
    // up in the blast's position if the command read the element instead.
    auto request = ExplosionRequest::of("LevelExplosionBomb", bomb);
    bomb->destroy(true);
    bomb->setPosition(-1,
                      -1);  // whatever the element does after its destruction, the blast reads the request
    bus().sendNotification("create_explosion", request);

    auto blast = last<FakeClip>();
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->parent(), field.get());
    EXPECT_FLOAT_EQ(blast->x(), 200);
    EXPECT_FLOAT_EQ(blast->y(), 300);
    EXPECT_FLOAT_EQ(blast->rotation(), 0.5f);
    // Half the clip less half the element, plus a margin: 50 - 30 + 6 = 26 across and 40 - 20 + 4
    // = 24 down.
    EXPECT_FLOAT_EQ(blast->pivotX(), 100 / 2 - 60 / 2 + 6);
    EXPECT_FLOAT_EQ(blast->pivotY(), 80 / 2 - 40 / 2 + 4);
    EXPECT_TRUE(field->isJolting());
    // Matches the whole list, so a second sound from the destruction or the blast would fail too.
    EXPECT_THAT(sounds, ::testing::ElementsAre("AssetSound01"));
    EXPECT_EQ(request.elementClassName, "AssetLevelElementBomb");
}

TEST_F(EffectCommandsTest, ABlastAtAPointWithoutShakeAndTheCorrectedPosition) {
    auto rocket = at("AssetLevelElementFireRocket", 10, 20, 1.0f);
    auto model = std::make_shared<FakeElementModel>();
    // With this flag set, the blast is expected half the element's width and height up and left of
    // its position. The element is built by hand because it needs this model.
    model->correct = true;
    auto shifted = std::make_shared<FakeElement>(model);
    shifted->setClassName("AssetLevelElementMine");
    field->addObjectToWorld(shifted);
    shifted->setPosition(100, 100);

    auto request = ExplosionRequest::of("LevelExplosionBomb", rocket);
    // The given point replaces the rocket's own (10, 20), but the rotation of 1.0 is still taken
    // from the rocket.
    request.p = display::Point{400, 500};
    request.needJolting = false;
    bus().sendNotification("create_explosion", request);
    auto blast = last<FakeClip>();
    EXPECT_FLOAT_EQ(blast->x(), 400);
    EXPECT_FLOAT_EQ(blast->rotation(), 1.0f);
    // Must be checked before the next send, whose request keeps the default needJolting and may
    // shake the field.
    EXPECT_FALSE(field->isJolting());

    bus().sendNotification("create_explosion", ExplosionRequest::of("LevelExplosionBomb", shifted));
    blast = last<FakeClip>();
    EXPECT_FLOAT_EQ(blast->x(), 100 - shifted->width() / 2);
    EXPECT_FLOAT_EQ(blast->y(), 100 - shifted->height() / 2);
    EXPECT_FLOAT_EQ(blast->rotation(), 0);
}

TEST_F(EffectCommandsTest, WhileABlastIsShownNoLossForWantOfExplosivesIsDeclared) {
    element("AssetLevelElementSafe");
    auto stone = element("AssetLevelElementStone");
    tick();
    // The blast has to be on show before the stone goes, since the check for a lost level is
    // expected to hold off only while a blast is there. The test itself places no explosive.
    bus().sendNotification("create_explosion", ExplosionRequest::of("LevelExplosionBomb", stone));
    stone->destroy(true);
    EXPECT_FALSE(bus().isLevelFailed());
}

// Each case edits a default request through keys, sends it, and hands the resulting clip and its
// element to check. An empty keys function therefore tests the defaults.
TEST_F(EffectCommandsTest, AnimationKeysAndTheirDefaults) {
    struct Case {
        const char* what;
        std::function<void(AnimationRequest&)> keys;
        std::function<void(FakeClip*, FakeElement&)> check;
    };
    const std::vector<Case> cases = {
        {"the element's own clip at its position and rotation", [](AnimationRequest&) {},
         [](FakeClip* c, FakeElement&) {
             ASSERT_TRUE(c);
             EXPECT_FLOAT_EQ(c->x(), 50);
             EXPECT_FLOAT_EQ(c->rotation(), 0.25f);
             EXPECT_FLOAT_EQ(c->scaleX(), 1);
             EXPECT_TRUE(c->removeOnEnd);
         }},
        {"scaleX -1 mirrors, a scale of 0 is not given",
         [](AnimationRequest& r) {
             r.scaleX = -1;
             // Taken literally, a zero would flatten the clip to nothing; the expected scaleY is
             // 1, as if the key had been left out.
             r.scaleY = 0;
         },
         [](FakeClip* c, FakeElement&) {
             EXPECT_FLOAT_EQ(c->scaleX(), -1);
             EXPECT_FLOAT_EQ(c->scaleY(), 1);
         }},
        {"removeOnEndFrame false does not stop a clip that removes itself",
         [](AnimationRequest& r) { r.removeOnEndFrame = false; },
         [](FakeClip* c, FakeElement&) { EXPECT_TRUE(c->removeOnEnd); }},
        {"in its own container the clip turns with the element",
         [](AnimationRequest& r) {
             r.isOwnContainer = true;
             r.pCoords = display::Point{5, -10};
         },
         [](FakeClip* c, FakeElement& e) {
             EXPECT_EQ(c->parent(), e.container().get());
             // The coordinates are relative to the element's container, so x is 5 and not 50 + 5.
             // The container already carries the 0.25 turn, so the clip's own rotation stays 0.
             EXPECT_FLOAT_EQ(c->x(), 5);
             EXPECT_FLOAT_EQ(c->rotation(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = at("AssetLevelElementBox", 50, 60, 0.25f);
        // The request names no clip, so the command has to take the name from the element.
        e->setAnimationClassName("AnimationDestroyBox");
        AnimationRequest request;
        request.levelElement = e;
        c.keys(request);
        bus().sendNotification("create_animation", request);
        auto clip = last<FakeClip>();
        c.check(clip.get(), *e);
        // A clip left registered could be picked up by last() in the next case and hide that
        // nothing new was made.
        if (clip)
            clip->destroy(true);
    }
    auto none = at("AssetLevelElementBox", 0, 0);
    AnimationRequest request;
    request.levelElement = none;
    // Counted after the element was made, so only the send can change the number.
    const auto before = views().arrObjects().size();
    bus().sendNotification("create_animation", request);  // no clip name anywhere: nothing shown
    EXPECT_EQ(views().arrObjects().size(), before);
}

TEST_F(EffectCommandsTest, AnEmitterFollowsItsElementAndLeavesOnceEmpty) {
    auto rocket = at("AssetLevelElementFireRocket", 100, 200, static_cast<float>(std::acos(-1) / 2));
    ParticleRequest request;
    request.l = rocket;
    request.pid = "particle_rocket";
    request.pos = {0, 45};
    bus().sendNotification("create_particle", request);

    auto emitter = last<GameParticle>();
    ASSERT_TRUE(emitter);
    EXPECT_FLOAT_EQ(emitter->emCoorX, 0);
    EXPECT_FLOAT_EQ(emitter->emCoorY, 45);
    EXPECT_EQ(field->getChildIndex(emitter.get()), field->numChildren() - 1);
    ASSERT_EQ(rocket->particles.size(), 1u);
    EXPECT_EQ(rocket->particles[0], emitter);
    // A quarter turn takes the offset (0, 45) to (-45, 0), which puts the emitter at (55, 200).
    EXPECT_NEAR(emitter->x(), 100 - 45, 1e-3);  // the offset turned by the rocket's quarter turn
    EXPECT_NEAR(emitter->y(), 200, 1e-3);
    EXPECT_TRUE(stage->juggler().contains(emitter.get()));

    rocket->setPosition(300, 200);
    // Moving the rocket alone is not enough: the emitter catches up on the tick.
    tick();
    EXPECT_NEAR(emitter->x(), 300 - 45, 1e-3);
    rocket->destroy(true);  // the target has gone: the emitter stops and runs empty
    // Time for the particles comes from the stage's juggler and the following from the tick, so
    // each round drives both. The bound of 120 rounds, two seconds, makes an emitter that never
    // empties fail the test instead of hanging it.
    for (int i = 0; i < 120 && views().contains(static_cast<IAppValue*>(emitter.get())); ++i) {
        stage->advanceTime(1.0 / 60);
        tick();
    }
    EXPECT_FALSE(views().contains(static_cast<IAppValue*>(emitter.get())));
    EXPECT_FALSE(stage->juggler().contains(emitter.get()));
    EXPECT_EQ(XMLassets::getParticle("particle_other"), nullptr);
}

TEST_F(EffectCommandsTest, ARunTimeElementIsHandedBackBeforeTheSendReturns) {
    auto cannon = at("AssetCompositeLevelElementCannonLeft", 0, 0);
    // The second shot differs in x (11 after 10) and in included, so a stale element handed back
    // from the first shot would be noticed.
    for (int shot = 0; shot < 2; ++shot) {
        PhysicsElementRequest request;
        request.leClass = "LevelElementShellCannon";
        request.pCoords = display::Point{static_cast<float>(10 + shot), 20};
        request.leBy = cannon;
        request.rotation = 0;
        request.included = shot == 1;
        bus().sendNotification("create_physics_level_element", request);
        // The cannon's params hold only a weak pointer, so it must be locked before use; the as
        // call gives null if the entry does not hold that type.
        const auto* handed = cannon->params()["lastCreatedEl"].as<std::weak_ptr<IViewObject>>();
        ASSERT_TRUE(handed);
        auto shell = std::dynamic_pointer_cast<FakeElement>(handed->lock());
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell, physicsController.lock()->elements.back());
        auto model = std::dynamic_pointer_cast<FakeElementModel>(shell->aModel());
        EXPECT_FLOAT_EQ(model->pos.x, 10 + shot);
        EXPECT_TRUE(std::isnan(model->rotation));  // a rotation of 0 is not given
        EXPECT_EQ(shell->includeForce, shot == 1);
        EXPECT_TRUE(shell->needGetContent());
        EXPECT_DOUBLE_EQ(shell->widthStart, 40);
    }
}

}  // namespace
