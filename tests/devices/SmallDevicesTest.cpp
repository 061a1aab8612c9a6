// Balloons, springs, air pipes and wall joints.
#include "devices/DevicesFixture.h"
#include "model/LevelsManager.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"
#include "view/levelElements/devices/LevelElementAirPipe.h"
#include "view/levelElements/settings/AdapterLevelElement.h"

namespace devices_test {
namespace {

using physics::Vec2;

// Puts single devices into a level, runs it tick by tick and checks what their bodies, pictures,
// sounds and joints do. Physics runs at 60 ticks a second with y growing downwards, so a rising
// body has a negative vertical speed and gravity adds 500 / 60, about 8.3, per tick. Bodies lie
// 170 lower than the same place in the layout, so body positions are worked out or measured, not
// copied from the make calls. Clips and sounds are checked as running totals. A derived fixture
// starts its tests with a tied balloon that already sleeps.
class SmallDevicesTest : public DevicesFixture {};

// --- balloons ---

TEST_F(SmallDevicesTest, ABalloonRisesFasterEveryTickAndLiftsWhatItHolds) {
    auto balloon = make("LevelElementBalloon", "balloon", 300, 500, 64, 110);
    auto load = make("LevelElementBall", "ball", 322, 640, 20, 20);
    ASSERT_TRUE(balloon && load);
    const auto& b = balloon->arrBodies().front();
    const auto& l = load->arrBodies().front();
    // The pivot joins a point 60 below the balloon's origin to one 10 above the ball's, the top of
    // a picture 20 high, so the load hangs underneath.
    auto tie = physics::PivotJoint::create(b, l, {0, 60}, {0, -10});
    world->space()->add(tie);
    // This tick only sets the baseline for height and speed; the loop then compares each tick with
    // the one before.
    tick();
    const double loadY = l->position().y;
    double v = b->velocity().y;
    for (int i = 0; i < 30; ++i) {
        tick();
        EXPECT_LT(b->velocity().y, v) << "speeding up upwards, tick " << i;
        v = b->velocity().y;
    }
    // A free balloon would gain about 350 in 30 ticks. The load uses up part of the pull, so only
    // a loose bound is set.
    EXPECT_LT(v, -100);
    EXPECT_LT(l->position().y, loadY - 20) << "the ball it holds goes up with it";
}

TEST_F(SmallDevicesTest, AnUnheldBalloonsPullIsTwentyPerTickAgainstGravity) {
    auto balloon = make("LevelElementBalloon", "balloon", 300, 500, 64, 110);
    const auto& b = balloon->arrBodies().front();
    tick();
    const double v0 = b->velocity().y;
    tick(10);
    // Gravity gives 8.33 a tick and the pull takes 20, which leaves -11.67 a tick, or about -116.7
    // after ten.
    EXPECT_NEAR(b->velocity().y - v0, 10 * (500.0 / 60 - 20), 1e-6);
}

// Free, it rises as it always has: from its first pulled tick on, its speed grows by the same amount every
// tick, and so does its rise.
TEST_F(SmallDevicesTest, AFreeBalloonGainsTheSameSpeedEveryTick) {
    auto balloon = make("LevelElementBalloon", "balloon", 300, 900, 64, 110);
    const auto& b = balloon->arrBodies().front();
    const double gain = 500.0 / 60 - 20;
    int at = 0;
    double y = b->position().y, v = b->velocity().y, rise = 0;
    // The first checked tick is 3, because a check needs the step of the tick before it, which is
    // kept in rise.
    for (int until : {3, 4, 6, 20, 40}) {
        while (at < until) {
            const double lastY = y;
            v = b->velocity().y;
            tick();
            ++at;
            y = b->position().y;
            const double step = y - lastY;
            if (at == until) {
                EXPECT_NEAR(b->velocity().y - v, gain, 1e-6) << "tick " << until;
                // A speed gain of -11.67 acts for 1/60 of a second, so each step is about 0.194
                // longer upwards than the last.
                EXPECT_NEAR(step - rise, gain / 60, 1e-6) << "tick " << until;
            }
            rise = step;
        }
    }
    EXPECT_FALSE(b->asleep());
}

// A balloon tied 100 units above a static anchor, and ticked until it sleeps.
class TetheredBalloonTest : public SmallDevicesTest {
  protected:
    // Ties the balloon and ticks until it sleeps. A failed assertion here keeps the test body from
    // running, so the derived tests can count on a sleeping balloon and a valid resting place in
    // at.
    void SetUp() override {
        SmallDevicesTest::SetUp();
        balloon = make("LevelElementBalloon", "balloon", 300, 500, 64, 110);
        ASSERT_TRUE(balloon);
        body = balloon->arrBodies().front();
        const Vec2 start = body->position(), centre = body->centreOfMass();
        // The anchor lies 100 below the centre and the allowed length runs from 0 to 100. The tie
        // starts at full length and stops the rise at once, yet still lets the balloon be pushed
        // down.
        tie = physics::DistanceJoint::create(world->space()->worldBody(), body, centre + Vec2{0, 100},
                                             body->localCentreOfMass(), 0, 100);
        world->space()->add(tie);
        for (int i = 0; i < 300 && !body->asleep(); ++i) tick();
        ASSERT_TRUE(body->asleep()) << "held still by its tie, it falls asleep";
        // Taken only after the balloon has come to rest, since settling on the tie may shift it a
        // little from where it started.
        at = body->position();
        ASSERT_NEAR(at.x, start.x, 0.5);
        ASSERT_NEAR(at.y, start.y, 2.0) << "where it was tied";
    }
    std::shared_ptr<LevelElement> balloon;
    std::shared_ptr<physics::Body> body;
    std::shared_ptr<physics::DistanceJoint> tie;
    Vec2 at;
};

TEST_F(TetheredBalloonTest, StaysAsleepWhereItHangs) {
    for (int i = 0; i < 120; ++i) {
        tick();
        ASSERT_TRUE(body->asleep()) << "tick " << i;
    }
    // Compared without a tolerance: a sleeping body must not drift at all.
    EXPECT_EQ(body->position(), at);
    EXPECT_FALSE(world->space()->hasAwakeActingJoints()) << "its tie is left out of the solver";
}

TEST_F(TetheredBalloonTest, CutLooseItRisesAgain) {
    // Nothing else touches the balloon, so taking the joint out has to be what wakes it.
    world->space()->remove(tie);
    tick();
    EXPECT_FALSE(body->asleep());
    EXPECT_NEAR(body->velocity().y, 500.0 / 60 - 20, 1e-6) << "one tick's pull, none saved up while asleep";
    tick(30);
    // At 11.67 more speed per tick the balloon climbs roughly 90 units in this time, so 50 leaves
    // room.
    EXPECT_LT(body->position().y, at.y - 50);
}

TEST_F(TetheredBalloonTest, HitByAFallingBodyItWakesAndRisesBackToItsPlace) {
    auto stone = physics::Body::create(physics::BodyType::Dynamic);
    // Half the balloon's mass: heavy enough to push it down, light enough for its lift to carry.
    physics::Material heavy;
    // Mass is density times area / 1000, solved here for half the balloon's mass. Per tick the
    // pull gives 20 times the balloon's mass, while gravity on both bodies takes 1.5 * 8.33 = 12.5
    // times it, so the balloon can rise with the stone on top.
    heavy.density = 1000 * body->mass() / 2 / (M_PI * 10 * 10);
    stone->addShape(physics::Shape::circle(10).with(heavy));
    stone->setPosition(body->centreOfMass() - Vec2{0, 150});
    world->space()->add(stone);
    // The lowest point is the largest y, hence the max below.
    double lowest = at.y;
    for (int i = 0; i < 240; ++i) {
        tick();
        lowest = std::max(lowest, body->position().y);
    }
    EXPECT_GT(lowest, at.y + 2) << "the stone pushed it down";
    EXPECT_NEAR(body->position().y, at.y, 2.0) << "and its pull brought it back";
}

// A tap bursts it on the next tick: one clip, one sound, no star; the adapter survives its own step.
TEST_F(SmallDevicesTest, ATappedBalloonBurstsOnTheNextTick) {
    auto balloon = make("LevelElementBalloon", "balloon", 300, 500, 64, 110);
    std::weak_ptr<IAdapterLevelElement> adapter = balloon->adapter();
    ASSERT_FALSE(adapter.expired());
    // Two taps fall before the same tick. Neither bursts the balloon at once, and together they
    // must give a single burst.
    model->activateElement(balloon);
    model->activateElement(balloon);
    EXPECT_FALSE(balloon->isDead());
    tick();
    EXPECT_TRUE(balloon->isDead());
    EXPECT_EQ(TestClip::made()["AnimationDestroyBox"], 1);
    EXPECT_EQ(countSound("AssetSound20"), 1);
    EXPECT_EQ(LevelsManager::getInstance().currentStars, 0);
    EXPECT_TRUE(balloon->arrBodies().front()->space() == nullptr) << "its body left the space";
    // A second burst left over from the second tap would show up in these ticks.
    tick(20);
    EXPECT_EQ(TestClip::made()["AnimationDestroyBox"], 1);
    EXPECT_EQ(countSound("AssetSound20"), 1);
}

// --- springs ---

TEST_F(SmallDevicesTest, ASpringThrowsWhatLandsOnItAndPlaysOneBounceAtATime) {
    auto spring = make("LevelElementSpring", "spr", 280, 700, 96, 64);
    auto ball = make("LevelElementBall", "ball", 308, 600, 40, 40);
    ASSERT_TRUE(spring && ball);
    EXPECT_EQ(spring->heightStart(), 60);
    const auto& b = ball->arrBodies().front();
    // Waits for the landing instead of assuming its tick; the limit of 120 ends the loop if the
    // ball never bounces.
    int ticks = 0;
    while (countSound("AssetSound12") == 0 && ticks < 120) {
        tick();
        ++ticks;
    }
    ASSERT_GT(countSound("AssetSound12"), 0);
    EXPECT_LT(b->velocity().y, -500) << "thrown up";
    EXPECT_EQ(TestClip::made()["AnimationSpring"], 1);
    EXPECT_FALSE(spring->content()->visible()) << "the clip plays in place of the picture";
    // Activations while the clip plays change nothing.
    spring->adapter()->activateElement();
    EXPECT_EQ(TestClip::made()["AnimationSpring"], 1);
    // The thrown ball cannot disturb the clip count here: leaving at over 500 against a gravity of
    // 500, it needs at least two seconds, 120 ticks, to come back down.
    tick(13);
    EXPECT_TRUE(spring->content()->visible()) << "back once the clip removed itself";
    spring->adapter()->activateElement();
    EXPECT_EQ(TestClip::made()["AnimationSpring"], 2);
}

// --- air pipes ---

TEST_F(SmallDevicesTest, AnAirPipePushesBodiesInItsStreamOnly) {
    // The pipe has its bubbles as soon as it is made, so their picture is described beforehand.
    frames["AssetBubbles"] = {128, 64, 16};
    auto pipe = make<LevelElementAirPipe>("LevelElementAirPipe", "pipe_off", 500, 500, 128, 80, 0, 2);
    ASSERT_TRUE(pipe);
    // This ball spans y 510 to 550, within the pipe's 500 to 580, and lies left of its edge at x
    // 500. The other ends at y 290, well above. Both fall only about 7 units in ten ticks, so
    // neither changes its place relative to the stream.
    auto inStream = make("LevelElementBall", "ball", 410, 510, 40, 40);
    auto above = make("LevelElementBall", "ball", 410, 250, 40, 40);
    tick(5);
    EXPECT_EQ(inStream->arrBodies().front()->velocity().x, 0) << "off: no draught";
    model->includeElement(pipe);
    tick(5);
    EXPECT_LT(inStream->arrBodies().front()->velocity().x, -10) << "blown to the left";
    EXPECT_EQ(above->arrBodies().front()->velocity().x, 0);
}

// The draught does not keep awake what it reaches: a ball lying in the stream of a pipe that is off falls
// asleep, and so does one that the draught holds against a wall. Switched on or off, the pipe wakes its
// stream.
TEST_F(SmallDevicesTest, ADraughtLetsWhatItHoldsStillSleepAndTheSwitchWakesIt) {
    frames["AssetBubbles"] = {128, 64, 16};
    auto pipe = make<LevelElementAirPipe>("LevelElementAirPipe", "pipe_off", 500, 500, 128, 80, 0, 2);
    auto ball = make("LevelElementBall", "ball", 430, 510, 40, 40);
    ASSERT_TRUE(pipe && ball);
    const auto& b = ball->arrBodies().front();
    // The box has its corner on the body's origin, so the position given is its left top corner.
    auto wall = [this](double left, double top, double w, double h) {
        auto body = physics::Body::create(physics::BodyType::Static);
        body->addShape(physics::Shape::box(w, h));
        body->setPosition({left, top});
        world->space()->add(body);
    };
    // Floor and wall are placed from the ball's real bounds, which are in body coordinates, not
    // layout ones.
    const auto box = b->bounds();
    wall(box.left - 200, box.bottom, 400, 20);   // the floor it lies on
    // The wall starts 50 to the left and is 20 wide, so its right face is 30 from the ball. It
    // reaches down past the top of the floor and leaves no gap there.
    wall(box.left - 50, box.top - 40, 20, 100);  // a wall in the stream, 30 to its left
    auto sleepsWithin = [&](int ticks) {
        for (int i = 0; i < ticks && !b->asleep(); ++i) tick();
        return b->asleep();
    };
    ASSERT_TRUE(sleepsWithin(120)) << "off, the pipe pushes nothing";

    model->includeElement(pipe);
    // No tick lies between the switch and this check, so the switch itself must do the waking.
    EXPECT_FALSE(b->asleep()) << "switched on, it wakes its stream";
    ASSERT_TRUE(sleepsWithin(240)) << "held still against the wall";
    EXPECT_NEAR(b->bounds().left, box.left - 30, 1) << "blown to the wall";
    const Vec2 at = b->position();
    tick(60);
    EXPECT_TRUE(b->asleep());
    EXPECT_EQ(b->position(), at);

    // Without being woken, the ball would sleep on although the force that held it is gone.
    pipe->setIncludeForce(false);
    EXPECT_FALSE(b->asleep()) << "switched off, it lets go of what it held";
}

TEST_F(SmallDevicesTest, APipeShowsBubblesWhileOnAndStartsItsLoopOnce) {
    frames["AssetBubbles"] = {128, 64, 16};
    auto pipe = make<LevelElementAirPipe>("LevelElementAirPipe", "pipe_off", 500, 500, 128, 80, 0, 2);
    ASSERT_TRUE(pipe && pipe->bubbles());
    EXPECT_FALSE(pipe->bubbles()->visible());
    EXPECT_EQ(pipe->bubbles()->x(), -128);
    EXPECT_EQ(stopped, (std::vector<std::string>{"pipe"})) << "the first switch stops the channel";
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(pipe->heightStart(), 60);
    // The second call finds the pipe already on and must not start the loop again.
    for (int i = 0; i < 2; ++i) pipe->setIncludeForce(true);
    EXPECT_TRUE(pipe->bubbles()->visible());
    EXPECT_EQ(pipe->content()->currentFrame(), 1);
    pipe->setIncludeForce(false);
    EXPECT_FALSE(pipe->bubbles()->visible());
    EXPECT_EQ(loops, (std::vector<std::string>{"AssetSound13@pipe"}));
    EXPECT_EQ(stopped.size(), 1u) << "switching off leaves the loop running";
}

// A pipe named with "_on" blows from the start; its loop starts while the level is built and the build's
// last step stops the channel, so it stays silent.
TEST_F(SmallDevicesTest, APipeNamedOnBlowsFromTheStartAndStaysSilent) {
    frames["AssetBubbles"] = {128, 64, 16};
    frames["AssetLevelElementAirPipe"] = {128, 80, 2};
    // One log takes all three kinds of call, because their order matters here and separate lists
    // would not show it.
    std::vector<std::string> log;
    EffectSounds::install(
        [&](const std::string& s) { log.push_back("play " + s); },
        [&](const std::string& k) { log.push_back("stop " + k); },
        [&](const std::string& s, const std::string& k) { log.push_back("loop " + s + " " + k); });
    // The recorders have to be in place before this, since the calls of interest are made during
    // the build.
    buildLevel({layoutRecord("pipe_on", "AssetLevelElementAirPipe", 500, 500, 128, 80)});
    auto pipes = living("LevelElementAirPipe");
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_TRUE(pipes.front()->includeForce());
    // The first stop comes from the pipe's first switch, as with a pipe that is built off.
    EXPECT_EQ(log, (std::vector<std::string>{"stop pipe", "loop AssetSound13 pipe", "stop pipe"}));
}

// --- wall joints ---

TEST_F(SmallDevicesTest, AWallJointPinsItsSideAndHoldsUntilTheBeamIsRemoved) {
    struct Case {
        const char* cls;
        double anchorX;  // from the centre of the 300 wide picture
    };
    for (const auto& c : std::vector<Case>{{"LevelElementBeamLeftJoint", -130},
                                           {"LevelElementBeamRightJoint", 130},
                                           {"LevelElementBeamCenterJoint", 0}}) {
        SCOPED_TRACE(c.cls);
        auto beam = make(c.cls, "fixedBoardRight", 200, 400, 300, 20);
        ASSERT_TRUE(beam);
        ASSERT_EQ(beam->arrPivotJoints().size(), 1u);
        auto joint = std::dynamic_pointer_cast<physics::PivotJoint>(beam->arrPivotJoints().front());
        ASSERT_TRUE(joint);
        // The ends of the picture are 150 from its centre, so the side joints sit 20 inside them.
        EXPECT_EQ(joint->anchorB(), (Vec2{c.anchorX, 0}));
        EXPECT_FALSE(joint->collideBodies());
        EXPECT_NE(std::find(model->vecPhConstraint().begin(), model->vecPhConstraint().end(),
                            beam->arrPivotJoints().front()),
                  model->vecPhConstraint().end());
        const auto& body = beam->arrBodies().front();
        // The beam's centre is at x 200 + 150 = 350 and y 400 + 10 + 170 = 580, so the left joint
        // pins x 220. The point is kept from before the first tick to show later that it has not
        // moved.
        const Vec2 pin = body->localToWorld({c.anchorX, 0});
        EXPECT_NEAR(pin.x, 350 + c.anchorX, 1e-6);
        EXPECT_NEAR(pin.y, 580, 1e-6);
        tick(60);
        EXPECT_NEAR((body->localToWorld({c.anchorX, 0}) - pin).length(), 0, 1.0) << "pinned";
        // With y pointing down, a positive angle lowers the right end. A beam held at its centre
        // is balanced and stays level.
        if (c.anchorX < 0)
            EXPECT_GT(body->angle(), 0.2) << "turned down on its free right end";
        else if (c.anchorX > 0)
            EXPECT_LT(body->angle(), -0.2);
        else
            EXPECT_NEAR(body->angle(), 0, 1e-3);
        // The test's own pointer keeps the joint alive, so it can still be asked for its space
        // after the beam is gone.
        beam->destroy(true);
        EXPECT_EQ(joint->space(), nullptr) << "removing the beam takes its joint out";
    }
}

}  // namespace
}  // namespace devices_test
