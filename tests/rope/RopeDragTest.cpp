#include <gmock/gmock.h>

#include "model/PhysicsWorldModel.h"
#include "rope/RopeFixture.h"

namespace rope_test {
namespace {

constexpr double kDrag = AdapterLevelElementRope::HELD_VELOCITY_KEPT;

class RopeDragTest : public RopeFixture {
  public:
    // The fastest dynamic body of the space over the next second.
    double fastestOverASecond() {
        double fastest = 0;
        for (int i = 0; i < 60; ++i) {
            tick();
            for (const auto& b : world->space()->bodies())
                if (b->type() == BodyType::Dynamic)
                    fastest = std::max(fastest, b->velocity().length());
        }
        return fastest;
    }
    static double keptOf(const std::shared_ptr<LevelElement>& e) {
        return e->arrBodies().front()->velocityKeptPerSecond();
    }
};

// A bomb held by its top 40 units beside the line under its hook swings as a pendulum; the drag of the rope
// that holds it brings it to rest within 20 seconds. Cut, it falls as freely as any body: the drag goes
// with the rope's hold.
TEST_F(RopeDragTest, APendulumComesToRestAndFallsFreelyOnceCut) {
    hook(280, 80);  // its centre (300, 100) + 170
    // Its top at the rope's end; the hold moves it left by its radius, 56, to hang 40 left of the hook.
    auto bomb = held(260, 264, "bomb_top", 112, 104, "LevelElementBomb");
    auto r = rope(300, 100, 164.25);
    auto a = adapterOf(r);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->arrConnectedElems().size(), 2u);
    const auto body = bomb->arrBodies().front();
    EXPECT_EQ(body->velocityKeptPerSecond(), kDrag);
    EXPECT_EQ(body->spinKeptPerSecond(), kDrag);
    for (const auto& s : a->arrRoreSegments()) EXPECT_EQ(s->velocityKeptPerSecond(), kDrag);

    tick(60);
    EXPECT_GT(fastestOverASecond(), 20) << "the bomb hung aside swings";
    tick(18 * 60);
    EXPECT_LT(fastestOverASecond(), 1) << "the swing has died away after 20 s";
    EXPECT_NEAR(body->position().x, 300, 1);

    model->releaseAllJointsForBody(a->arrRoreSegments()[3]);
    tick();
    ASSERT_FALSE(heldByRope(bomb, r));
    EXPECT_EQ(body->velocityKeptPerSecond(), 1);
    EXPECT_EQ(body->spinKeptPerSecond(), 1);
    const double vy = body->velocity().y;
    tick(30);
    EXPECT_NEAR(body->velocity().y - vy, 500 * 0.5, 1) << "a free fall gains g * t";
}

// Only a rope tied to something that stands still drags: one that hangs loose (as under a balloon) leaves
// what it holds as it is, so a balloon rises as fast with its load as without the rope's air.
TEST_F(RopeDragTest, ALooseRopeDoesNotDrag) {
    auto p = held(280, 255, "plummet");
    auto r = rope(300, 100, 164.25);
    auto a = adapterOf(r);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->arrConnectedElems().size(), 1u);
    EXPECT_EQ(keptOf(p), 1);
    for (const auto& s : a->arrRoreSegments()) EXPECT_EQ(s->velocityKeptPerSecond(), 1);
}

// A board held by two ropes keeps the drag while either holds it and loses it with the second cut.
TEST_F(RopeDragTest, ABoardOnTwoRopesIsDraggedUntilBothAreCut) {
    hook(180, 80);
    hook(480, 80);
    auto board = held(190, 265, "board_double", 320, 15, "LevelElementBoard");
    auto r1 = rope(200, 100, 164.25), r2 = rope(500, 100, 164.25);
    auto a1 = adapterOf(r1), a2 = adapterOf(r2);
    ASSERT_TRUE(a1 && a2);
    tick(30);
    ASSERT_TRUE(heldByRope(board, r1) && heldByRope(board, r2));
    EXPECT_EQ(keptOf(board), kDrag);

    model->releaseAllJointsForBody(a1->arrRoreSegments()[3]);
    tick(10);
    EXPECT_TRUE(heldByRope(board, r2));
    EXPECT_EQ(keptOf(board), kDrag) << "still held by the second rope";

    model->releaseAllJointsForBody(a2->arrRoreSegments()[3]);
    tick(10);
    EXPECT_EQ(keptOf(board), 1);
    EXPECT_EQ(board->arrBodies().front()->spinKeptPerSecond(), 1);
}

}  // namespace
}  // namespace rope_test
