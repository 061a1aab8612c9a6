/*
 * Drives a started play field through building, pausing, shaking, clearing, switching levels and
 * handing over a result. The set-up fills the fixture's tables and starts the field; tests then
 * act on it by bus notifications or direct calls. Time passes through tick, whose expected counts
 * take one tick as 1/60 s, and the outcome is read from the physics world, the view registry and
 * the number of notifications sent.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "GameplayFixture.h"
#include "model/GameAreaModel.h"
#include "platform/physics/Body.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"
#include "view/TextFieldGame.h"

using namespace gameplay_test;

namespace {

// Counts by subtracting rather than dividing, so rounding errors build up as they do in a
// countdown that takes off one step per tick. A delay of 0.5 with step 0.2 leaves 0.3, 0.1 and
// -0.1, which gives 3. A delay of zero or less gives 0; the step must be positive, or the loop
// would not end.
int subtractionsFor(double delay, double step) {
    int n = 0;
    for (double r = delay; r > 0; r -= step) ++n;
    return n;
}

// House 2 with seven levels of one stone each.
class PlayFieldTest : public GameplayFixture {
  public:
    // The tables must be full before startField, which builds the level from them. Pack and level
    // count from 0 while layout names count from 1, so pack 1 and level 2 select House_2_Level_3.
    void SetUp() override {
        GameplayFixture::SetUp();
        addFakeClass("view.levelElements.LevelElementStone64x64");
        definitions.insert("LevelElementStone64x64");
        pictures["AssetLevelElementStone64x64"] = 10;
        for (int n = 1; n <= 7; ++n)
            layouts["AssetHouse_2_Level_" + std::to_string(n)] =
                layout({child("stone", "AssetLevelElementStone64x64", 100, 200)});
        GameEngine::instance().setCurrent_pack(1);
        GameEngine::instance().setCurrent_level(2);
        startField();
    }
    // Null when the controller is gone, holds no elements or starts with one of another type, so
    // tests assert it before use. The returned pointer also keeps an old stone readable after the
    // level has been rebuilt.
    std::shared_ptr<FakeElement> stone() const {
        auto c = physicsController.lock();
        return c && !c->elements.empty() ? std::dynamic_pointer_cast<FakeElement>(c->elements.front())
                                         : nullptr;
    }
};

TEST_F(PlayFieldTest, StartingBuildsTheCurrentLevelAndThenMovesThePlayFieldDown) {
    EXPECT_EQ(LevelsManager::getInstance().getFullLevelName(), "House_2_Level_3");
    ASSERT_TRUE(stone());
    EXPECT_FLOAT_EQ(field->y(), 170);
    EXPECT_EQ(field->gameAreaModel()->maxLevel(), 7);
    EXPECT_FALSE(bus().isChangingLevel);
    EXPECT_TRUE(GlobalTimer::getInstance().running());
    // Unlike the engine's pack and level, these numbers go into the name as they are, and level 12
    // is accepted although the tables hold seven levels, all of House 2.
    LevelsManager::getInstance().setCurrentHouseAndLevel(3, 12);
    EXPECT_EQ(LevelsManager::getInstance().getFullLevelName(), "House_3_Level_12");
}

TEST_F(PlayFieldTest, APauseFreezesPhysicsPicturesAndCountdownsAndAResumeRestoresThem) {
    auto e = stone();
    ASSERT_TRUE(e);
    e->play = true;
    auto world = physicsView.lock();
    tick(3);
    const int steps = world->steps, frame = e->frame();
    EXPECT_EQ(frame, 3);
    // Sent before the pause, so the whole 0.5 s is still to run. The 100 paused ticks last over
    // 1.6 s and would deliver it if the countdown went on.
    bus().sendNotification("later", {}, 0.5);

    host->pause(true);
    EXPECT_FALSE(e->enabledElement());
    tick(100);
    EXPECT_EQ(world->steps, steps);
    EXPECT_EQ(e->frame(), frame);
    EXPECT_EQ(count("later"), 0);

    host->pause(false);
    EXPECT_TRUE(e->enabledElement());
    tick(1);
    EXPECT_EQ(world->steps, steps + 1);
    EXPECT_EQ(e->frame(), frame + 1);
    // With the tick above, one more tick than the countdown has subtractions has now run since the
    // resume.
    tick(subtractionsFor(0.5, 1.0 / 60));
    EXPECT_EQ(count("later"), 1);
}

TEST_F(PlayFieldTest, AShakeJumpsUpToThreeUnitsForItsTimeAndSettlesOnTheTickAfter) {
    auto world = physicsView.lock();
    const double rest = field->startYPh();
    const int ticks = subtractionsFor(GameArea::JOLT_TIME, 1.0 / 60);
    field->setJolting();
    double phase = 0;
    for (int i = 0; i < ticks; ++i) {
        tick();
        // The phase moves before the offset is taken, so the first tick already shows 3 *
        // sin(1.5), about 2.99 units; the next two give about 0.42 and -2.93.
        phase += 1.5;
        EXPECT_NEAR(world->y(), rest + 3 * std::sin(phase), 1e-4);
    }
    // The last tick of the shake still leaves an offset; this extra one puts the world back at
    // rest and ends the jolting state.
    tick();
    EXPECT_FLOAT_EQ(world->y(), static_cast<float>(rest));
    EXPECT_FALSE(field->isJolting());

    field->setJolting();  // a new shake goes on from the phase where the last one stopped
    tick();
    EXPECT_NEAR(world->y(), rest + 3 * std::sin(phase + 1.5), 1e-4);
}

TEST_F(PlayFieldTest, ClearingWithoutElementsKeepsThemAndReleasesJointsAndBodies) {
    auto e = stone();
    ASSERT_TRUE(e);
    platform::physics::Space space;
    auto a = platform::physics::Body::create(platform::physics::BodyType::Static);
    auto b = platform::physics::Body::create(platform::physics::BodyType::Static);
    space.add(a);
    space.add(b);
    auto joint = platform::physics::PivotJoint::create(a, b, {0, 0}, {0, 0});
    space.add(joint);
    // The stone is given one body and one joint by hand, so the clear has something to release and
    // should send one remove_physics_body.
    e->bodies = {a};
    e->pivot = {joint};

    field->clearLevel(false);
    EXPECT_TRUE(views().contains(static_cast<IAppValue*>(e.get())));
    EXPECT_EQ(e->parent(), physicsView.lock().get());
    EXPECT_FALSE(joint->enabled());
    EXPECT_FALSE(space.contains(*joint));
    EXPECT_EQ(count("remove_physics_body"), 1);
    EXPECT_GE(count("clear_physics_world"), 1);
    // The stone stays in the level with its body, so a second clear announces that body again and
    // the count goes to 2.
    field->clearLevel(false);  // again: the same joints, switched off again
    EXPECT_EQ(count("remove_physics_body"), 2);
}

TEST_F(PlayFieldTest, APostponedClearRunsOnceAfterItsDelay) {
    auto controller = physicsController.lock();
    const int before = controller->removeAllCalls;
    field->clearLevel(true, 0.5);
    EXPECT_TRUE(field->isClearPending());
    // These ticks use up the delay, yet the clear waits for the tick after them.
    tick(subtractionsFor(0.5, 1.0 / 60));
    EXPECT_EQ(controller->removeAllCalls, before);
    tick();
    EXPECT_EQ(controller->removeAllCalls, before + 1);
    tick(60);
    EXPECT_EQ(controller->removeAllCalls, before + 1);
    EXPECT_FALSE(field->isClearPending());
}

TEST_F(PlayFieldTest, ALevelSwitchRebuildsTheLevelWithinTheHouseAndAlwaysShowsTheLabel) {
    auto first = stone();
    bus().sendNotification("restart_level");
    auto second = stone();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isDead());
    ASSERT_TRUE(field->levelLabel());
    EXPECT_EQ(field->levelLabel()->text(), "House 2  Level: 3");
    EXPECT_TRUE(GlobalTimer::getInstance().running());

    // 0 and 8 lie just outside the house's levels 1 to 7. The label shows the number itself, so
    // the 1 in the notification is not added to it.
    for (int n : {0, 8}) {
        SCOPED_TRACE(n);
        LevelsManager::getInstance().currentLevelNum = n;
        auto before = stone();
        auto oldLabel = field->levelLabel();
        bus().sendNotification("change_level", 1);
        EXPECT_EQ(stone(), before);  // nothing rebuilt
        EXPECT_EQ(field->levelLabel()->text(), "House 2  Level: " + std::to_string(n));
        EXPECT_FALSE(views().contains(static_cast<IAppValue*>(oldLabel.get())));
    }
}

TEST_F(PlayFieldTest, TheClockStopsWithTheResultSoNothingOfTheLevelRunsUnderTheResultScreen) {
    auto world = physicsView.lock();
    bus().sendNotification("level_completed", true);
    // Read after the notification, so that steps made up to the result do not count; a further
    // second must add none.
    const int steps = world->steps;
    tick(60);
    EXPECT_EQ(world->steps, steps);
    ASSERT_EQ(host->results.size(), 1u);
}

TEST_F(PlayFieldTest, AHostThatDisposesTheScreenWhileTheResultIsHandedOverEndsTheRunCleanly) {
    // Records the result first, then disposes everything on the screen inside the same call, while
    // the field is still busy with level_completed.
    struct DisposingHost : TestHost {
        using TestHost::TestHost;
        void completeLevel(bool win, double timeMs, unsigned stars) override {
            TestHost::completeLevel(win, timeMs, stars);
            if (screen)
                screen->removeChildren(0, -1, true);  // the result screen replaces the level screen at once
        }
        std::shared_ptr<display::Sprite> screen;
    };
    auto disposing = std::make_shared<DisposingHost>(*clock);
    disposing->screen = screen;
    field->setHost(disposing);
    std::weak_ptr<GameArea> gone = field;
    // The test gives up its own reference; otherwise the field would outlive its removal from the
    // screen and the weak pointer could not expire.
    field.reset();
    bus().sendNotification("level_completed", false);
    EXPECT_EQ(disposing->results.size(), 1u);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(bus().front(), nullptr);
    tick(10);
}

}  // namespace
