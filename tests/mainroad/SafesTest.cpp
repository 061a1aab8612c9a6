// Safes: the blast test, the open picture and its clip and sound, and the level's result.
#include <algorithm>

#include "mainroad/MainRoadFixture.h"
#include "view/levelElements/mainroad/LevelElementSafeOne.h"
#include "view/levelElements/mainroad/LevelElementSafeThree.h"
#include "view/levelElements/mainroad/LevelElementSafeTwo.h"
#include "view/levelElements/settings/AdapterLevelElementBomb.h"

namespace mainroad_test {
namespace {

constexpr double kSafeW = 128, kSafeH = 124;

class SafesTest : public MainRoadFixture {
  public:
    void SetUp() override {
        MainRoadFixture::SetUp();
        floor();
    }
    template <class T>
    std::shared_ptr<T> safe(const std::string& className, double x, double floorY = 900) {
        return place<T>(className, x, floorY - kSafeH, kSafeW, kSafeH, 2);
    }
    static bool blown(const std::shared_ptr<LevelElement>& s) {
        auto it = s->params().find("isSafeBlown");
        return it != s->params().end() && it->second.number() == 1;
    }
    // Taps the bomb and runs the ticks until its blast has acted and it has left.
    void blowUp(const std::shared_ptr<StandInBomb>& b) {
        tapOn(b);
        tick(stepsFor(AdapterLevelElementBomb::FUSE) + 1);
        ASSERT_TRUE(b->isDead());
    }
    std::vector<bool> results() const {
        std::vector<bool> out;
        for (const auto& r : host->results) out.push_back(r.win);
        return out;
    }
    int ticksToResult(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (!host->results.empty())
                return i;
        }
        return -1;
    }
};

// A safe opens when the blast's distance is within its kind's blast distance (one 190, three 130); one
// farther stays closed but is pushed all the same.
TEST_F(SafesTest, ASafeWithinItsBlastDistanceOpensAndOneBeyondItIsOnlyPushed) {
    struct Case {
        const char* kind;
        double gap;  // from the bomb's right edge to the safe's left edge
        bool opens;
    };
    const std::vector<Case> cases = {
        {"LevelElementSafeThree", 10, true},   // centres about 116 apart
        {"LevelElementSafeThree", 60, false},  // about 164: beyond 130, within the sensor's reach
        {"LevelElementSafeOne", 60, true},     // the same distance is within 190
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.gap));
        auto b = bomb(100);
        auto s =
            std::string(c.kind) == "LevelElementSafeOne"
                ? std::static_pointer_cast<LevelElementSafe>(safe<LevelElementSafeOne>(c.kind, 180 + c.gap))
                : std::static_pointer_cast<LevelElementSafe>(
                      safe<LevelElementSafeThree>(c.kind, 180 + c.gap));
        auto keep = bomb(600);  // an explosive is left, so a closed safe is no loss yet
        tick(30);
        const Vec2 rest = s->arrBodies()[0]->velocity();
        animations.clear();
        sounds.clear();
        blowUp(b);
        EXPECT_GT(s->arrBodies()[0]->velocity().x, rest.x + 0.5) << "pushed away";
        EXPECT_EQ(blown(s), c.opens);
        EXPECT_EQ(s->content()->currentFrame(), c.opens ? 1 : 0);
        EXPECT_EQ(soundCount("AssetSound09"), c.opens ? 1 : 0);
        ASSERT_EQ(animations.size(), c.opens ? 1u : 0u);
        for (const auto& smoke : s->smoke()) {
            EXPECT_EQ(smoke->visible(), c.opens);
        }
        if (c.opens) {
            EXPECT_EQ(animations[0].levelElement.get(), static_cast<IViewObject*>(s.get()));
            EXPECT_TRUE(animations[0].isOwnContainer.value_or(false));
            EXPECT_FALSE(animations[0].removeOnEndFrame.value_or(true));
            auto clip = std::find_if(clips.rbegin(), clips.rend(),
                                     [](const auto& c) { return c->className() == "AnimationSafe"; });
            ASSERT_NE(clip, clips.rend());
            EXPECT_EQ((*clip)->display().parent(), s->container().get()) << "moves with the safe";
        }
        freshLevel();
        floor();
    }
}

// A recorded distance counts for the one test after its blast: an activation that comes from no blast
// (here the other side of a bounce, as a spring gives it) never opens a safe, before or after a far
// blast; a later, closer blast does, and a second blast adds no clip and no sound.
TEST_F(SafesTest, OnlyAFreshBlastWithinReachOpensASafeAndOnlyOnce) {
    auto s = safe<LevelElementSafeTwo>("LevelElementSafeTwo", 400);  // opens within 160
    auto far = bomb(240);                                            // about 185 away
    auto keep = bomb(650);
    // A second safe on a ledge above the bomb kept back, so that the level goes on after the first opens.
    add(record("rect", BodyType::Static, 560, 680, 200, 20));
    auto other = safe<LevelElementSafeOne>("LevelElementSafeOne", 600, 680);
    tick(30);
    auto springLike = block(40);
    tick(10);
    model->collisionReactionImpuls(springLike->arrBodies()[0], s->arrBodies()[0]);
    EXPECT_FALSE(blown(s)) << "activated before any blast";
    blowUp(far);
    EXPECT_FALSE(blown(s));
    model->collisionReactionImpuls(springLike->arrBodies()[0], s->arrBodies()[0]);
    EXPECT_FALSE(blown(s)) << "activated after a far blast";
    EXPECT_EQ(s->content()->currentFrame(), 0);

    auto near = bomb(300);  // about 124 away
    tick(30);
    blowUp(near);
    EXPECT_TRUE(blown(s));
    auto again = bomb(300);
    tick(30);
    blowUp(again);
    EXPECT_TRUE(blown(s));
    EXPECT_EQ(soundCount("AssetSound09"), 1);
    EXPECT_EQ(animations.size(), 1u);
    EXPECT_FALSE(blown(other));
    EXPECT_FALSE(keep->isDead());
}

// One blast opening every safe wins the level 2.5 s after the tick that found them all blown; no loss
// follows, though the bomb that did it was the last explosive.
TEST_F(SafesTest, EverySafeBlownWinsAfterTwoAndAHalfSeconds) {
    auto left = safe<LevelElementSafeOne>("LevelElementSafeOne", 40);
    auto b = bomb(200);
    auto right = safe<LevelElementSafeTwo>("LevelElementSafeTwo", 310);
    tick(30);
    tapOn(b);
    tick(stepsFor(AdapterLevelElementBomb::FUSE));
    EXPECT_FALSE(bus().isLevelWin());
    tick();  // the blast: both safes open in the step, the update finds them blown, the bomb leaves
    EXPECT_TRUE(blown(left));
    EXPECT_TRUE(blown(right));
    EXPECT_TRUE(bus().isLevelWin());
    EXPECT_EQ(ticksToResult(), stepsFor(2.5) - 1);
    EXPECT_EQ(results(), std::vector<bool>{true});
    tick(120);
    EXPECT_EQ(results(), std::vector<bool>{true});
}

// A safe pushed off the stage unopened loses the level one second after it has gone; a blown safe
// leaving does not.
TEST_F(SafesTest, ASafePushedOffTheStageUnopenedLoses) {
    struct Case {
        bool blownFirst;
        bool lost;
    };
    for (const auto& c : std::vector<Case>{{false, true}, {true, false}}) {
        SCOPED_TRACE(c.blownFirst);
        auto s = safe<LevelElementSafeOne>("LevelElementSafeOne", 600);
        auto other = safe<LevelElementSafeThree>("LevelElementSafeThree", 40);  // keeps the level open
        auto keep = bomb(300);
        tick(30);
        if (c.blownFirst) {
            s->setExpDistCurrent(10);  // as a close blast records it
            model->activateElement(s);
            ASSERT_TRUE(blown(s));
        }
        const auto body = s->arrBodies()[0];
        model->dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{body, Vec2{900, -200} * body->mass()});
        int gone = -1;
        for (int i = 1; i <= 400 && gone < 0; ++i) {
            tick();
            if (s->isDead())
                gone = i;
        }
        ASSERT_GT(gone, 0) << "left the stage";
        EXPECT_FALSE(keep->isDead());
        if (c.lost) {
            EXPECT_EQ(ticksToResult(), stepsFor(1) - 1);
            EXPECT_EQ(results(), std::vector<bool>{false});
        } else {
            tick(120);
            EXPECT_TRUE(host->results.empty());
        }
        freshLevel();
        floor();
    }
}

// The last explosive blowing without opening the safe loses the level a second after it has gone;
// with another bomb still on the field nothing is decided.
TEST_F(SafesTest, TheLastBombMissingTheSafeLosesTheLevel) {
    for (bool another : {true, false}) {
        SCOPED_TRACE(another);
        safe<LevelElementSafeThree>("LevelElementSafeThree", 560);
        auto b = bomb(100);
        std::shared_ptr<StandInBomb> spare = another ? bomb(300) : nullptr;
        tick(30);
        blowUp(b);
        if (another) {
            tick(120);
            EXPECT_TRUE(host->results.empty());
            EXPECT_FALSE(spare->isDead());
        } else {
            // Found in the models' turn, after the play field's countdown of that tick.
            EXPECT_EQ(ticksToResult(), stepsFor(1));
            EXPECT_EQ(results(), std::vector<bool>{false});
        }
        freshLevel();
        floor();
    }
}

}  // namespace
}  // namespace mainroad_test
