// Teleports: the exit by the target's direction word, the chain of numbers and the guard.
#include "devices/DevicesFixture.h"
#include "model/PhysicsEventBodies.h"
#include "view/levelElements/settings/AdapterLevelElementTeleport.h"

namespace devices_test {
namespace {

using physics::Vec2;

// Gives the tests one size per element kind, so the exits they expect can be worked out by hand: a
// teleport is 80 wide and 100 high, a ball is 40 by 40. Requests can be sent straight to a
// teleport's adapter, with no need for a contact in the world.
class TeleportTest : public DevicesFixture {
  public:
    void SetUp() override {
        DevicesFixture::SetUp();
        standIn(std::string(Imports::LEVEL_ELEMENTS) + "LevelElementBar", {});
    }
    std::shared_ptr<LevelElement> teleport(const std::string& id, double x, double y) {
        return make("LevelElementTeleport", id, x, y, 80, 100, 0, 17);
    }
    std::shared_ptr<LevelElement> ball(double x, double y) {
        return make("LevelElementBall", "ball", x, y, 40, 40);
    }
    // Hands the request to the sending teleport's adapter directly, which skips the contact pass.
    // The assertion leaves only this helper when the adapter is null, so the calling test goes on
    // and fails at its own checks.
    static void send(const std::shared_ptr<LevelElement>& tp, std::vector<std::shared_ptr<LevelElement>> vec,
                     const std::shared_ptr<LevelElement>& traveller) {
        ASSERT_TRUE(tp->adapter());
        tp->adapter()->update(TeleportRequest{std::move(vec), traveller});
    }
    // Gives null when the adapter is of another class. Callers use the result unchecked, so pass
    // only elements made by teleport().
    std::shared_ptr<AdapterLevelElementTeleport> adapterOf(const std::shared_ptr<LevelElement>& tp) {
        return std::dynamic_pointer_cast<AdapterLevelElementTeleport>(tp->adapter());
    }
    // Returns the position by value, so a result kept from before a send still holds the old place
    // afterwards.
    static Vec2 at(const std::shared_ptr<LevelElement>& e) { return e->arrBodies().front()->position(); }
};

TEST(TeleportNames, NumberAndDirectionComeFromThePiecesOfTheName) {
    struct Case {
        const char* id;
        int n;
        const char* dir;
    };
    // The second piece is the number and the third the direction. A piece that is absent or not a
    // number gives 0 or an empty word without spoiling the other: "teleport_x_up" is number 0 but
    // still "up".
    for (const auto& c : std::vector<Case>{{"teleport_1_right", 1, "right"},
                                           {"teleport_2_left", 2, "left"},
                                           {"teleport_4_left", 4, "left"},
                                           {"teleport_x_up", 0, "up"},
                                           {"teleport_12", 12, ""},
                                           {"teleport", 0, ""}}) {
        EXPECT_EQ(AdapterLevelElementTeleport::numberOf(c.id), c.n) << c.id;
        EXPECT_EQ(AdapterLevelElementTeleport::directionOf(c.id), c.dir) << c.id;
    }
}

TEST_F(TeleportTest, TheTargetsWordSetsTheExitTheVelocityAndTheAngle) {
    struct Case {
        const char* word;
        bool closeTp;
        double vx;
        double dx, dy;  // from the target's body position; dy beyond half the box height
        double wantVx, wantAngle;
    };
    const double a0 = 0.3;
    // A sideways word fixes the sign of the horizontal velocity, and the angle is mirrored only
    // when that sign flips: "right" turns -120 into 120 and 0.3 into -0.3, but leaves 120 and 0.3
    // as they are. Both vertical words stop the horizontal motion; "down" also levels the box,
    // while "up" keeps its angle. An unknown word uses the exit of "right" but keeps velocity and
    // angle. closeTp shortens the right exit from 100 to 25 and leaves the left one at -50.
    const std::vector<Case> cases = {
        {"right", false, -120, 100, 0, 120, -a0},  {"right", false, 120, 100, 0, 120, a0},
        {"right", true, -120, 25, 0, 120, -a0},    {"left", false, 120, -50, 0, -120, -a0},
        {"left", true, -120, -50, 0, -120, a0},    {"down", false, 120, 50, 50, 0, 0},
        {"down", true, -120, 50, 50, 0, 0},        {"up", false, -120, 50, -50, 0, a0},
        {"sideways", true, -120, 25, 0, -120, a0}, {"sideways", false, 120, 100, 0, 120, a0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.closeTp ? " closeTp " : " ") + std::to_string(c.vx));
        auto from = teleport("teleport_1_right", 100, 100);
        auto to = teleport(std::string("teleport_2_") + c.word, 500, 300);
        auto bar = make("LevelElementBar", "bar", 50, 600, 60, 20);
        ASSERT_TRUE(bar && from && to);
        bar->setCloseTp(c.closeTp);
        const auto& body = bar->arrBodies().front();
        body->setAngle(a0);
        // The vertical velocity and the spin are not zero, so the later checks would notice a
        // teleport that clears them.
        body->setVelocity({c.vx, 40});
        body->setAngularVelocity(2);
        send(from, {from, to, bar}, bar);
        // The box's height after the turn, worked out from its sides.
        const double a = body->angle();
        // The angle is read after the send, because the exit height depends on the turned box. At
        // 0.3 either way this is about 17.73 + 19.11 = 36.84, so the box sits 18.42 beyond the
        // target's y. Levelled by "down" it is 20, which gives 10 + 50 = 60.
        const double h = 60 * std::abs(std::sin(a)) + 20 * std::abs(std::cos(a));
        const Vec2 t = at(to);
        EXPECT_NEAR(body->position().x, t.x + c.dx, 1e-9);
        EXPECT_NEAR(body->position().y, t.y + h / 2 + c.dy, 1e-6);
        EXPECT_NEAR(body->velocity().x, c.wantVx, 1e-9);
        EXPECT_NEAR(body->velocity().y, 40, 1e-9) << "the vertical velocity stays";
        EXPECT_NEAR(body->angularVelocity(), 2, 1e-9) << "the spin stays";
        EXPECT_NEAR(a, c.wantAngle, 1e-12);
        EXPECT_TRUE(bar->isTeleporting());
    }
}

// 1 -> 2 -> 3 -> 4, and 4 sends nothing; both teleports numbered 1 send to the first 2 of the list.
TEST_F(TeleportTest, EachTeleportSendsToTheFirstNumberedOneHigherAndTheLastSendsNothing) {
    auto t1 = teleport("teleport_1_right", 50, 50);
    auto t2 = teleport("teleport_2_right", 200, 50);
    // The decoy: also numbered 2, but later in the list and facing left. Choosing it would put the
    // ball 50 to the left of x 350 instead of 100 to the right of the first 2.
    auto t2b = teleport("teleport_2_left", 350, 50);
    auto t3 = teleport("teleport_3_right", 500, 50);
    auto t4 = teleport("teleport_4_left", 650, 50);
    auto t1b = teleport("teleport_1_right", 50, 300);
    auto b = ball(300, 600);
    std::vector<std::shared_ptr<LevelElement>> vec = model->vecPhWorldElements();
    const auto& body = b->arrBodies().front();
    struct Hop {
        std::shared_ptr<LevelElement> from, to;
        double dx;
    };
    // Four different teleports send once each, so no guard from an earlier hop gets in the way.
    // The last hop lands at -50 because the word of the target, teleport 4, is "left".
    for (const auto& hop : std::vector<Hop>{{t1, t2, 100}, {t1b, t2, 100}, {t2, t3, 100}, {t3, t4, -50}}) {
        // No tick runs between hops, so the mark is cleared by hand. Otherwise the check after the
        // send would pass on the mark left by the hop before.
        b->setIsTeleporting(false);
        send(hop.from, vec, b);
        EXPECT_NEAR(body->position().x, at(hop.to).x + hop.dx, 1e-9) << hop.from->id();
        EXPECT_TRUE(b->isTeleporting());
    }
    EXPECT_EQ(countSound("AssetSound21"), 4);
    b->setIsTeleporting(false);
    const Vec2 before = body->position();
    send(t4, vec, b);
    EXPECT_EQ(body->position(), before);
    EXPECT_FALSE(b->isTeleporting());
    // Still four: a teleport without a successor makes no sound, just as it neither moves nor
    // marks the traveller.
    EXPECT_EQ(countSound("AssetSound21"), 4);
    (void)t2b;
}

TEST_F(TeleportTest, TheGuardHoldsForAThirdOfASecondAndThenTakesTheNextTraveller) {
    auto t1 = teleport("teleport_1_right", 50, 50);
    auto t2 = teleport("teleport_2_right", 400, 50);
    auto first = ball(100, 700);
    auto second = ball(250, 700);
    const std::vector<std::shared_ptr<LevelElement>> vec{t1, t2, first, second};
    send(t1, vec, first);
    ASSERT_TRUE(first->isTeleporting());
    tick();
    // Read after the tick, since the world step may move the ball. Only the refused request lies
    // between this reading and the comparison.
    const Vec2 secondAt = at(second);
    send(t1, vec, second);
    EXPECT_EQ(at(second), secondAt) << "the guard ignores the second traveller";
    EXPECT_FALSE(second->isTeleporting());
    // With the tick above this makes 21, and the mark must still be set. Two more make 23, and by
    // then it must be gone.
    tick(20);
    EXPECT_TRUE(first->isTeleporting()) << "still guarded after 21 ticks";
    tick(2);
    EXPECT_FALSE(first->isTeleporting()) << "free again once 0.35 s have passed";
    send(t1, vec, second);
    EXPECT_TRUE(second->isTeleporting());
    EXPECT_NEAR(at(second).x, at(t2).x + 100, 1e-9);
}

// A request taken after the countdown ran out, on the tick before the guard's own step clears the mark,
// frees the previous traveller: no traveller is left immune.
TEST_F(TeleportTest, ARequestOnTheTickTheGuardRunsOutFreesThePreviousTraveller) {
    auto t1 = teleport("teleport_1_right", 50, 50);
    auto t2 = teleport("teleport_2_right", 400, 50);
    auto first = ball(100, 700);
    auto second = ball(250, 700);
    const std::vector<std::shared_ptr<LevelElement>> vec{t1, t2, first, second};
    send(t1, vec, first);
    auto adapter = adapterOf(t1);
    int ticks = 0;
    // Stops in the narrow state where the countdown has run out but the first ball is still
    // marked. The limit of 100 keeps a countdown that never falls from hanging the test, and a NaN
    // delay ends the loop at once and fails the assertion below.
    while (adapter->delayTel() > 0 && ticks < 100) {
        tick();
        ++ticks;
    }
    ASSERT_LE(adapter->delayTel(), 0) << "run out, its step to come";
    ASSERT_TRUE(first->isTeleporting());
    send(t1, vec, second);  // as the contact pass of the next tick does, before the models' pass
    EXPECT_TRUE(second->isTeleporting());
    EXPECT_FALSE(first->isTeleporting());
    // Longer than one guard, so the second traveller's own countdown ends too and both balls
    // finish unmarked.
    tick(30);
    EXPECT_FALSE(second->isTeleporting());
    EXPECT_FALSE(first->isTeleporting());
}

TEST_F(TeleportTest, ATravellerDestroyedDuringTheGuardIsLeftAlone) {
    auto t1 = teleport("teleport_1_right", 50, 50);
    auto t2 = teleport("teleport_2_right", 400, 50);
    auto b = ball(100, 700);
    send(t1, {t1, t2, b}, b);
    b->destroy(true);
    // Well past the guard's length. The mark staying set shows that the destroyed ball was not
    // touched, while the NaN delay shows that the guard itself still ended.
    tick(40);
    EXPECT_TRUE(b->isTeleporting()) << "never written to after its end";
    EXPECT_TRUE(std::isnan(adapterOf(t1)->delayTel()));
}

// Through the contact pass: a ball falling into teleport 1 comes out beside teleport 2, once, with a clip
// at each teleport and one sound.
TEST_F(TeleportTest, ABodyFallingIntoATeleportComesOutBesideItsPartner) {
    auto t1 = teleport("teleport_1_right", 300, 400);
    auto t2 = teleport("teleport_2_right", 560, 150);
    auto b = ball(310, 330);
    int ticks = 0;
    // The limit of 120 ticks turns a ball that misses the teleport into a failed assertion instead
    // of an endless loop.
    while (!b->isTeleporting() && ticks < 120) {
        tick();
        ++ticks;
    }
    ASSERT_TRUE(b->isTeleporting());
    const auto& body = b->arrBodies().front();
    EXPECT_NEAR(body->position().x, at(t2).x + 100, 1e-9);
    // The 20 is half the ball's height of 40, the same rule as for the turned box, with no extra
    // offset for "right".
    EXPECT_NEAR(body->position().y, at(t2).y + 20, 1e-6);
    EXPECT_EQ(countSound("AssetSound21"), 1);
    EXPECT_EQ(TestClip::made()["AnimationIce"], 2);
    // The guard is long over after 60 ticks, so it is not what keeps the count at one. Teleport 2
    // has no number 3 to send to.
    tick(60);
    EXPECT_EQ(countSound("AssetSound21"), 1) << "the ball beside teleport 2 is not sent on";
    (void)t1;
}

}  // namespace
}  // namespace devices_test
