/*
 * Checks when a level is won or lost and what the per-tick update does to elements on the way
 * there. Tests register their own elements, change them between ticks, and count the ticks until
 * TestHost receives a result. A win is handed over 2.5 seconds after it is found and a loss after
 * one second, so the exact tick matters in many checks. The other tests cover elements leaving the
 * stage, the order in which the update walks its list, picture frames, bonus stars and the level
 * time.
 */
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <map>
#include <utility>

#include "GameplayFixture.h"

using namespace gameplay_test;

namespace {

// Counts by repeated subtraction instead of dividing, so that rounding falls the same way as in a
// countdown: a tiny rest above zero costs one more tick. With a delay of 1 and a step of 0.25 the
// values 1, 0.75, 0.5 and 0.25 give 4. The step must be above zero, or the loop does not end.
int subtractionsFor(double delay, double step) {
    int n = 0;
    for (double r = delay; r > 0; r -= step) ++n;
    return n;
}

// An element that runs a hook when the per-tick update steps its picture.
class HookedElement : public FakeElement {
  public:
    void setFrame(int f) override {
        // The frame is stored first, so the hook already sees the new number. The hook runs on
        // each call; one meant to act once has to guard itself.
        FakeElement::setFrame(f);
        if (onStep)
            onStep();
    }
    std::function<void()> onStep;
};

class LevelResultTest : public GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        // This class enters no layout, so the tests work with the elements they register
        // themselves.
        startField();
    }
    // Sets the flag and nothing more. The win is found by the next tick's update, not by this
    // call.
    static void blow(const std::shared_ptr<FakeElement>& safe) { safe->params()["isSafeBlown"] = 1; }
    // A registered element like element(), with hooks.
    std::shared_ptr<HookedElement> hooked(const std::string& id, bool playing = false) {
        auto e = std::make_shared<HookedElement>();
        e->setClassName("AssetLevelElementStone");
        e->setId(id);
        // Set before the element is registered, so it plays from its first tick.
        e->play = playing;
        field->addObjectToWorld(e);
        return e;
    }
    // A member, so that a case's function can make the stage and the test can still use it after
    // the function has returned.
    std::shared_ptr<display::Stage> otherStage;
    std::vector<bool> results() const {
        std::vector<bool> out;
        for (const auto& r : host->results) out.push_back(r.win);
        return out;
    }
    // Ticks until the first result is handed over (at most `limit`).
    int ticksToResult(int limit = 400) {
        // Expects no result yet: with one already in the list it would tick once and return 1. It
        // gives -1 when nothing arrives within the limit, and the ticks it spends are real ones
        // for the level.
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (!host->results.empty())
                return i;
        }
        return -1;
    }
    const int lossTicks = subtractionsFor(1, 1.0 / 60);
    const int winTicks = subtractionsFor(2.5, 1.0 / 60);
};

TEST_F(LevelResultTest, EverySafeBlownWinsAfterTwoAndAHalfSeconds) {
    auto s1 = element("AssetLevelElementSafe", "safe1");
    auto s2 = element("AssetLevelElementSafe", "safe2");
    auto bomb = element("AssetLevelElementBomb");
    tick();  // the safe list is built
    EXPECT_EQ(views().safeCount(), 2u);
    blow(s1);
    // One safe is still whole, so ten more ticks must not bring a win.
    tick(10);
    EXPECT_FALSE(bus().isLevelWin());
    blow(s2);
    tick();  // the win is found in this tick's update
    EXPECT_TRUE(bus().isLevelWin());
    EXPECT_FALSE(bomb->enabledElement());
    // Counted from the tick after the one that found the win, so the result comes winTicks + 1
    // ticks after the last safe was blown.
    EXPECT_EQ(ticksToResult(), winTicks);
    EXPECT_THAT(results(), ::testing::ElementsAre(true));
}

TEST_F(LevelResultTest, LossesAndWhatIsNoLoss) {
    using Trio = std::array<std::shared_ptr<FakeElement>, 3>;  // safe, bomb, stone
    struct Case {
        const char* what;
        std::function<void(LevelResultTest&, Trio&)> act;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"a removed unblown safe loses after one second",
         [](LevelResultTest&, Trio& e) { e[0]->destroy(true); }, true},
        {"safes left with no explosive lose", [](LevelResultTest&, Trio& e) { e[1]->destroy(true); }, true},
        {"a blown safe leaving is no loss",
         [](LevelResultTest& t, Trio&) {
             auto safe = t.element("AssetLevelElementSafe", "other");
             blow(safe);
             safe->destroy(true);
         },
         false},
        {"a loss while the level is rebuilt is ignored",
         [](LevelResultTest& t, Trio& e) {
             // A removal is judged when it happens. Lowering the flag afterwards does not make the
             // loss count later, which the 200 ticks below confirm.
             t.bus().isChangingLevel = true;
             e[0]->destroy(true);
             t.bus().isChangingLevel = false;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case on a new play field with a new host, so neither elements nor results
        // carry over.
        TearDown();
        SetUp();
        Trio e = {element("AssetLevelElementSafe", "kept"), element("AssetLevelElementBomb"),
                  element("AssetLevelElementStone")};
        tick();
        c.act(*this, e);
        EXPECT_EQ(e[2]->enabledElement(), !c.lost);
        // The removal happens between two ticks and takes lossTicks + 1 ticks to arrive. A loss
        // found inside a tick's update takes lossTicks, as a later test shows. The limit of 200
        // leaves room for either result to appear, wanted or not.
        EXPECT_EQ(ticksToResult(200), c.lost ? lossTicks + 1 : -1);
        EXPECT_EQ(results(), c.lost ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

TEST_F(LevelResultTest, AWinInsideTheLossesSecondReplacesItAndALossNeverReplacesAWin) {
    auto safe = element("AssetLevelElementSafe");
    auto bomb = element("AssetLevelElementBomb");
    tick();
    bomb->destroy(true);  // no explosive left: a loss, pending for a second
    // Half of the loss's second, so it is still pending when the safe is blown.
    tick(30);
    blow(safe);
    tick();
    EXPECT_EQ(ticksToResult(), winTicks);
    EXPECT_THAT(results(), ::testing::ElementsAre(true));
    // Runs well past the time at which the replaced loss would have been due, so a late second
    // result would show up.
    tick(200);
    EXPECT_THAT(results(), ::testing::ElementsAre(true));

    TearDown();
    SetUp();
    auto s = element("AssetLevelElementSafe");
    auto other = element("AssetLevelElementSafe", "other");
    tick();
    blow(s);
    blow(other);
    tick();
    // Makes the safe count as whole again. Its removal would be a loss if the win had not been
    // found already.
    other->params()["isSafeBlown"] = 0;
    other->destroy(true);  // after the win: no loss
    EXPECT_EQ(ticksToResult(), winTicks);
    EXPECT_THAT(results(), ::testing::ElementsAre(true));
}

// Removing a neutral stone makes the level check whether safes are left without an explosive. If
// the class under test counts as one, no result comes; otherwise the loss arrives after its
// second. The barrel counts through its fuse and not through its name.
TEST_F(LevelResultTest, ExplosivesAreKnownByClassNameInAnyCaseOrABurningFuse) {
    struct Case {
        const char* className;
        bool fuse;
        bool explosive;
    };
    const std::vector<Case> cases = {
        {"AssetLevelElementBomb", false, true},       {"AssetLevelElementFireRocketLeft", false, true},
        {"AssetLevelElementMINE", false, true},       {"LevelExplosionBomb", false, true},
        {"assetlevelelementfirerocket", false, true}, {"AssetLevelElementStone64x64", false, false},
        {"AssetLevelElementBarrel", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        TearDown();
        SetUp();
        element("AssetLevelElementSafe");
        element(c.className)->fuse = c.fuse;
        auto stone = element("AssetLevelElementStone");
        tick();
        stone->destroy(true);
        EXPECT_EQ(ticksToResult(100), c.explosive ? -1 : lossTicks + 1);
    }
}

TEST_F(LevelResultTest, ARemovalBeforeTheFirstTickDeclaresNothingAndALevelWithoutSafesCannotEnd) {
    element("AssetLevelElementSafe");
    // The list of safes is made on the first tick, so before it there is nothing to judge a
    // removal against.
    element("AssetLevelElementStone")->destroy(true);  // no safe list yet
    EXPECT_FALSE(bus().isLevelFailed());

    TearDown();
    SetUp();
    element("AssetLevelElementStone")->destroy(true);
    tick();
    element("AssetLevelElementStone")->destroy(true);
    EXPECT_EQ(ticksToResult(100), -1);
}

TEST_F(LevelResultTest, ElementsBeyondTheStageLeaveUnlessTheirNameExemptsThatSide) {
    struct Case {
        const char* id;
        float x, y;
        bool removed;
    };
    // The stage is 768 by 1364 with a margin of 250 on the sides. The comparison is strict: x =
    // 1018 stays and 1019 goes. A marker in the id exempts its own side, even at 5000 or 9000. An
    // element with an empty id has no exemption.
    const std::vector<Case> cases = {
        {"a", 768 + 251, 0, true},           {"b", 768 + 250, 0, false},
        {"c_notCheckRight", 5000, 0, false}, {"d", -251, 0, true},
        {"e_notCheckLeft", -5000, 0, false}, {"f", 0, 1364 + 251, true},
        {"g_notCheckBot", 0, 9000, false},   {"h", 0, -251, true},
        {"i_notCheckTop", 0, -9000, false},  {"", 2000, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto e = element("AssetLevelElementStone", c.id);
        e->setPosition(c.x, c.y);
        tick();
        EXPECT_EQ(e->isDead(), c.removed);
        EXPECT_EQ(views().contains(static_cast<IAppValue*>(e.get())), !c.removed);
    }
}

// Elements found inside on earlier ticks are judged again as soon as anything the verdict rests on
// changes: where the picture is (moved by hand, with no body or playing picture to say so), the size of
// its stage, or the stage it is on.
TEST_F(LevelResultTest, AnElementFoundInsideIsJudgedAgainOnceItMovesOrItsStageChanges) {
    struct Case {
        const char* what;
        std::function<void(LevelResultTest&, FakeElement&)> change;
    };
    const std::vector<Case> cases = {
        {"moved beyond the right side", [](LevelResultTest&, FakeElement& e) { e.setX(768 + 251); }},
        {"moved beyond the top", [](LevelResultTest&, FakeElement& e) { e.setY(-251); }},
        {"the stage shrinks under it",
         [](LevelResultTest& t, FakeElement&) { t.stage->setStageSize(300, 400); }},
        {"taken to a smaller stage",
         [](LevelResultTest& t, FakeElement& e) {
             t.otherStage = std::make_shared<display::Stage>(300, 400);
             t.otherStage->addChild(e.shared_from_this());
         }},
    };
    for (const bool playing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (playing ? ", playing its picture" : ", lying still"));
            stage->setStageSize(768, 1364);
            auto e = element("AssetLevelElementStone", "stone");
            e->play = playing;
            // Inside for the full stage, where the limits are 1018 and 1614, but outside once the
            // stage is 300 by 400 and they drop to 550 and 650.
            e->setPosition(700, 1000);
            // Several ticks let the update settle on "inside" before anything changes, which is
            // the state the test wants to see given up.
            tick(3);
            ASSERT_FALSE(e->isDead());
            c.change(*this, *e);
            tick();
            EXPECT_TRUE(e->isDead());
            EXPECT_FALSE(views().contains(static_cast<IAppValue*>(e.get())));
            otherStage.reset();
        }
    }
    stage->setStageSize(768, 1364);
}

// Still elements of one container share a look at its stage; an element of another container, or one
// judged after an update changed the stages, is judged against its own stage as it is when its turn comes.
TEST_F(LevelResultTest, EachElementIsJudgedAgainstItsOwnStageAsItIsWhenItsTurnComes) {
    struct Case {
        const char* what;
        // The elements in registration order: on the play field's stage or in a container on the other.
        std::function<void(LevelResultTest&, display::Sprite& other)> build;
    };
    std::shared_ptr<HookedElement> watched;  // on the other stage, beyond it once the stage shrinks
    const std::vector<Case> cases = {
        {"after a still element of another stage",
         [&](LevelResultTest& t, display::Sprite& other) {
             // This element is judged first, on the full stage, and stays. If its stage were
             // reused for the next one, x = 700 would pass there too, although the other stage now
             // ends at 550.
             t.element("AssetLevelElementStone", "here")->setPosition(700, 1000);
             watched = t.hooked("there");
             other.addChild(watched);
             watched->setPosition(700, 1000);
             t.tick(2);
             t.otherStage->setStageSize(300, 400);
         }},
        {"after an update that shrank its stage",
         [&](LevelResultTest& t, display::Sprite& other) {
             // This one shares the container with the watched element and is judged before the
             // stage shrinks. At (10, 10) it is inside either size, so it stays, and its look at
             // the stage is out of date when the watched element's turn comes.
             auto first = t.hooked("first");
             other.addChild(first);
             first->setPosition(10, 10);
             auto playing = t.hooked("playing", true);
             watched = t.hooked("there");
             other.addChild(watched);
             watched->setPosition(700, 1000);
             t.tick(2);
             auto* stageThere = t.otherStage.get();
             // Installed after the settling ticks, so the stage shrinks in the middle of the tick
             // under test, between the first element and the watched one.
             playing->onStep = [stageThere] { stageThere->setStageSize(300, 400); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        otherStage = std::make_shared<display::Stage>(768, 1364);
        auto container = std::make_shared<display::Sprite>();
        otherStage->addChild(container);
        c.build(*this, *container);
        ASSERT_FALSE(watched->isDead());
        tick();
        EXPECT_TRUE(watched->isDead());
        container->removeChildren();
        otherStage.reset();
    }
}

// Updates that remove or register elements during the per-tick update: it steps the pictures of whom the
// index walk over a shifting list reaches, and one registered during it in the same tick.
TEST_F(LevelResultTest, TheUpdateStepsWhomTheIndexWalkReachesWhileElementsComeAndGo) {
    struct Case {
        const char* what;
        std::function<void(LevelResultTest&, std::map<std::string, std::shared_ptr<HookedElement>>&)> act;
        const char* actor;
        std::map<std::string, int> frames;  // after one tick
    };
    // The list starts as a, b, c, d. If b at index 1 removes a or itself, the rest moves down and
    // index 2 is now d, so c misses the tick. If b removes a, b and c, index 2 lies past the end
    // and d is missed. If a removes c, the walk still reaches b and d. An element added at the end
    // is reached in the same walk.
    const std::vector<Case> cases = {
        {"a later one removed is not stepped",
         [](auto&, auto& e) { e["c"]->destroy(true); },
         "a",
         {{"a", 1}, {"b", 1}, {"c", 0}, {"d", 1}}},
        {"an earlier one removed: the next takes the place and misses the tick",
         [](auto&, auto& e) { e["a"]->destroy(true); },
         "b",
         {{"a", 1}, {"b", 1}, {"c", 0}, {"d", 1}}},
        {"the stepped one removes itself: the next misses the tick",
         [](auto&, auto& e) { e["b"]->destroy(true); },
         "b",
         {{"a", 1}, {"b", 1}, {"c", 0}, {"d", 1}}},
        {"one registered during the update is stepped in it",
         [](LevelResultTest& t, auto& e) { e["e"] = t.hooked("e", true); },
         "b",
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"most of the list removed at once, the stepped one too",
         [](auto&, auto& e) {
             for (const char* tag : {"a", "b", "c"}) e[tag]->destroy(true);
         },
         "b",
         {{"a", 1}, {"b", 1}, {"c", 0}, {"d", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::shared_ptr<HookedElement>> e;
        // Registered one by one in this order, since the expected frames depend on each element's
        // place in the list.
        for (const char* tag : {"a", "b", "c", "d"}) e[tag] = hooked(tag, true);
        bool done = false;
        e[c.actor]->onStep = [&, this] {
            // The hook runs again on the second tick below; the exchange lets the action happen
            // the first time and skips it from then on.
            if (!std::exchange(done, true))
                c.act(*this, e);
        };
        tick();
        std::map<std::string, int> frames;
        for (const auto& [tag, element] : e) frames[tag] = element->frame();
        EXPECT_EQ(frames, c.frames);
        // The next tick steps every one still registered once.
        tick();
        for (const auto& [tag, element] : e) {
            if (!element->isDead()) {
                EXPECT_EQ(element->frame(), c.frames.at(tag) + 1) << tag;
            }
        }
        // Empties the list, so the next case's a, b, c and d start at index 0 again.
        for (auto& [tag, element] : e) element->destroy(true);
    }
}

TEST_F(LevelResultTest, APartWithoutAnIdFallsOutAndTheLastPartTakesTheCompositeAlong) {
    auto composite = element("AssetCompositeLevelElementSwing", "swing_notCheckBot");
    // Keeps the composite from being judged by its own position, so it can leave only by losing
    // its parts.
    composite->removeOutOfStage = false;
    auto named = element("AssetLevelElementBoard", "board");
    auto unnamed = element("AssetLevelElementBoard");
    for (auto& part : {named, unnamed}) {
        part->root = composite;
        composite->add(part);
        part->setY(3000);
    }
    tick();
    EXPECT_TRUE(unnamed->isDead());  // a part without its own id takes no exemption from the composite
    EXPECT_FALSE(named->isDead());
    EXPECT_FALSE(composite->isDead());
    // The composite's id exempts the bottom side and no other, so beyond the right side the named
    // part goes. It was the last part, and the composite goes with it on the same tick.
    named->setX(3000);
    tick();
    EXPECT_TRUE(named->isDead());
    EXPECT_TRUE(composite->isDead());
}

TEST_F(LevelResultTest, PicturesStepAtTheirRateAndEndByRemovingStoppingOrLooping) {
    pictures["AssetClip"] = 5;
    auto clipOf = [this](const std::string& id) {
        auto e = element("AssetLevelElementClip", id);
        // Five frames and no end set, so frameEnd() is 5: frames 0 to 4 are shown, and the fifth
        // step reaches the end.
        e->setContent(std::make_shared<display::MovieClip>(
            std::vector<std::shared_ptr<display::Texture>>(5, display_test::solidTexture(4, 4)), 60));
        e->play = true;
        return e;
    };
    auto slow = clipOf("slow");
    slow->setContentFPS(31);
    auto removing = clipOf("removing");
    removing->removeOnEnd = true;
    // Registered right behind the clip that removes itself. That clip's departure on tick 5 moves
    // this one down into its place, so the walk passes it by.
    auto next = clipOf("next");
    auto stopping = clipOf("stopping");
    stopping->stopOnEnd = true;
    auto looping = clipOf("looping");
    looping->start = 3;
    next->start = 2;

    tick(4);
    EXPECT_EQ(slow->frame(), 2);  // 31 on 60: a frame every second tick
    EXPECT_EQ(removing->frame(), 4);
    tick();
    EXPECT_TRUE(removing->isDead());
    EXPECT_EQ(next->frame(), 4);  // not updated on the tick the one before it left
    EXPECT_FALSE(stopping->play);
    EXPECT_EQ(stopping->frame(), 4);
    EXPECT_EQ(looping->frame(), 3);
    tick();
    EXPECT_EQ(next->frame(), 2);  // reached the end on this tick and looped back to its start
}

TEST_F(LevelResultTest, BonusStarsCountToThreeAndTheScreenShowsEachCount) {
    // Four bonuses against a limit of three: the fourth neither raises the count nor reaches the
    // host, and the stone after them is no bonus.
    for (int i = 0; i < 4; ++i) {
        auto bonus = element("AssetLevelElementBonus");
        bus().sendNotification("after_removed_element", std::shared_ptr<IViewObject>(bonus));
    }
    bus().sendNotification("after_removed_element",
                           std::shared_ptr<IViewObject>(element("AssetLevelElementStone")));
    EXPECT_EQ(LevelsManager::getInstance().currentStars, 3);
    EXPECT_THAT(host->shownStars, ::testing::ElementsAre(1, 2, 3));
}

TEST_F(LevelResultTest, TheLevelTimeRunsUntilTheResultAndLeavesPausesOut) {
    auto safe = element("AssetLevelElementSafe");
    element("AssetLevelElementBomb");
    // 1799 ticks, so the tick that finds the win is the 1800th, at 30 seconds of play.
    tick(30 * 60 - 1);
    host->pause(true);
    // Time passes without a frame, as in a pause. TestHost moves its start by the same 10000 ms.
    clock->advance(10000);
    host->pause(false);
    blow(safe);
    ticksToResult();
    ASSERT_EQ(host->results.size(), 1u);
    // 30000 ms of play plus the 2500 ms before a win is handed over; the pause is not in it. The
    // tolerance of 50 ms is three ticks.
    EXPECT_NEAR(host->results[0].timeMs, 32500, 50);
    EXPECT_TRUE(host->results[0].win);
}

TEST_F(LevelResultTest, ALossFoundInTheTicksUpdateArrivesSixtyTicksLater) {
    auto safe = element("AssetLevelElementSafe", "falling");
    element("AssetLevelElementBomb");
    tick();
    // 1664 lies beyond the bottom limit of 1364 + 250 = 1614.
    safe->setY(1364 + 300);  // the update removes it beyond the stage: the loss is found in step 1
    tick();
    EXPECT_TRUE(bus().isLevelFailed());
    EXPECT_EQ(ticksToResult(), lossTicks);
}

TEST_F(LevelResultTest, AnotherDelayedSendDoesNotDropAPendingResult) {
    auto safe = element("AssetLevelElementSafe");
    element("AssetLevelElementBomb");
    tick();
    blow(safe);
    tick();
    // If pending sends shared a single slot, this one would push the win out or change its time.
    bus().createChooseHousePopUp();  // a delayed send of 0.2 s inside the result's 2.5 s
    EXPECT_EQ(ticksToResult(), winTicks);
    EXPECT_THAT(results(), ::testing::ElementsAre(true));
}

TEST_F(LevelResultTest, ALevelRebuiltInThePlayFieldCanBeLostAgain) {
    auto safe = element("AssetLevelElementSafe");
    element("AssetLevelElementBomb");
    tick();
    safe->destroy(true);
    EXPECT_TRUE(bus().isLevelFailed());
    // Clears the failure and the result still waiting from the first round; otherwise that loss
    // would be handed over during the new level.
    bus().sendNotification("create_level");  // the same play field builds a level again
    EXPECT_FALSE(bus().isLevelFailed());
    EXPECT_FALSE(bus().hasPendingResult());
    auto again = element("AssetLevelElementSafe");
    element("AssetLevelElementBomb");
    tick();
    // Counts the new safe alone, so the list was made afresh and holds nothing from the level
    // before.
    EXPECT_EQ(views().safeCount(), 1u);
    again->destroy(true);
    EXPECT_TRUE(bus().isLevelFailed());
}

}  // namespace
