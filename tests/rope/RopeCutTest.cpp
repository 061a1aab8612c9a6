#include <gmock/gmock.h>

#include "model/PhysicsWorldModel.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/PivotJoint.h"
#include "rope/RopeFixture.h"

namespace rope_test {
namespace {

class RopeCutTest : public RopeFixture {
  public:
    // A hook at (280, 80) (centre (300, 100)), an 8-segment rope from (300, 100) and a plummet hanging from
    // its far end (centre (300, 275)), settled for five seconds (the soft joints close the plummet's gap to
    // the rope's end over the first seconds).
    void hang(const std::string& heldId = "plummet") {
        h = hook(280, 80);
        p = held(280, 255, heldId);
        r = rope(300, 100, 164.25);
        a = adapterOf(r);
        ASSERT_TRUE(a);
        tick(300);
        ASSERT_TRUE(heldByRope(p, r));
        hangY = p->arrBodies().front()->position().y;
    }
    double fallen() const { return p->arrBodies().front()->position().y - hangY; }

    // Two plummets side by side at `heldY`, each on a rope of `length` from a hook at (280, 80) and (480,
    // 80): the rope a test cuts, and the rope beside it with the plummet it holds.
    struct TwoRopes {
        std::shared_ptr<AdapterLevelElementRope> cut, beside;
        std::shared_ptr<TestElement> other;
    };
    TwoRopes twoRopes(double heldY, double length) {
        hook(280, 80);
        held(280, heldY, "plummet");
        auto cut = adapterOf(rope(300, 100, length));
        hook(480, 80);
        auto other = held(480, heldY, "plummet");
        return {cut, adapterOf(rope(500, 100, length, "rope2")), other};
    }

    std::shared_ptr<LevelElementConnectorChain> h;
    std::shared_ptr<TestElement> p;
    std::shared_ptr<LevelElementRope> r;
    std::shared_ptr<AdapterLevelElementRope> a;
    double hangY = 0;
};

// A swipe across the rope cuts it with the cut sound: on the next tick the rope lets go of its hook and of
// the plummet, which falls. A swipe beside it, or one while the elements are disabled, cuts nothing.
TEST_F(RopeCutTest, ASwipeAcrossCutsAndTheHeldBodyFalls) {
    hang();
    struct Case {
        const char* what;
        Vec2 from, to;
        bool disabled;
    };
    const Case misses[] = {
        {"beside the rope", {360, 200}, {360, 420}, false},
        {"short of the rope", {200, 320}, {260, 320}, false},
        {"disabled", {200, 320}, {400, 320}, true},
    };
    for (const auto& c : misses) {
        SCOPED_TRACE(c.what);
        bus().setElementState(!c.disabled);
        swipe(c.from, c.to);
        tick(30);
        EXPECT_EQ(cutSounds(), 0);
        EXPECT_FALSE(a->disconnected());
        EXPECT_TRUE(heldByRope(p, r));
        EXPECT_LT(std::abs(fallen()), 5);
    }
    bus().setElementState(true);

    swipe({200, 330}, {400, 330});  // across the rope's middle (space coordinates)
    EXPECT_GE(cutSounds(), 1);
    EXPECT_TRUE(a->disconnected());
    EXPECT_LT(a->arrRoreSegments().size(), 8u);
    tick();
    EXPECT_FALSE(heldByRope(p, r));
    EXPECT_FALSE(heldByRope(h, r));
    for (const auto& link : r->arrDistanceJoints()) EXPECT_FALSE(inSpace(link));
    tick(30);
    EXPECT_GT(fallen(), 50);
    const int sounds = cutSounds();
    swipe({200, 330}, {400, 330});
    EXPECT_EQ(cutSounds(), sounds);
    // Faded out, the rope is finished: none of its segments, those beyond the cut included, stays behind.
    EXPECT_TRUE(a->isDestroyed());
    for (const auto& s : r->arrBodies()) EXPECT_FALSE(inSpace(s));
}

// What one move reports, in order, decides the cut: each segment still in the list plays the sound and
// shortens the list to it (the last segment keeps all but itself).
TEST_F(RopeCutTest, ReportedSegmentsShortenTheListInTheirOrder) {
    struct Case {
        std::vector<std::size_t> reported;
        int sounds;
        std::size_t kept;
    };
    const Case cases[] = {
        {{5, 4, 3}, 3, 4}, {{3, 4, 5}, 1, 4}, {{7}, 1, 7}, {{2}, 1, 3}, {{0}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.reported));
        auto rr = rope(300, 100, 164.25);
        auto aa = adapterOf(rr);
        ASSERT_TRUE(aa);
        const auto all = aa->arrRoreSegments();
        const int before = cutSounds();
        for (auto i : c.reported) model->releaseAllJointsForBody(all[i]);
        EXPECT_EQ(cutSounds() - before, c.sounds);
        ASSERT_EQ(aa->arrRoreSegments().size(), c.kept);
        EXPECT_TRUE(std::equal(aa->arrRoreSegments().begin(), aa->arrRoreSegments().end(), all.begin()));
        // A body that is not a segment of this rope changes nothing.
        aa->update(NotificationBody(hook(600, 600)->arrBodies().front()));
        EXPECT_EQ(aa->arrRoreSegments().size(), c.kept);
    }
}

// A cut lets go only of the rope's own joints: whatever else pins the held element stays.
TEST_F(RopeCutTest, ACutReleasesOnlyTheJointsToTheRope) {
    hang("plummet_top");
    auto body = p->arrBodies().front();
    ASSERT_EQ(p->arrAngleJoinsWithRatio().size(), 1u);
    // Also pinned to the world beside the rope, as a wall pin would hold it.
    std::shared_ptr<physics::Joint> wall = physics::PivotJoint::create(
        world->space()->worldBody(), body, body->position() + Vec2{15, 0}, {15, 0});
    std::shared_ptr<physics::Joint> lock =
        physics::AngleJoint::create(world->space()->worldBody(), body, 0, 0);
    for (const auto& j : {wall, lock}) {
        world->space()->add(j);
        model->vecPhConstraint().push_back(j);
    }
    p->arrPivotJoints().push_back(wall);
    p->arrAngleJoinsWithRatio().push_back(lock);

    model->releaseAllJointsForBody(a->arrRoreSegments()[4]);
    tick(2);
    EXPECT_FALSE(heldByRope(p, r));
    EXPECT_FALSE(inSpace(p->arrAngleJoinsWithRatio().front()));
    for (const auto& j : {wall, lock}) {
        EXPECT_TRUE(inSpace(j));
        EXPECT_TRUE(j->enabled());
    }
}

// A board held by two ropes at its ends ("board_double"): cutting one leaves it on the other, which keeps all
// its joints, and the cut rope's far end stays pinned to the board.
TEST_F(RopeCutTest, ADoubleHeldBoardHangsOnTheOtherRope) {
    auto left = hook(180, 80), right = hook(480, 80);  // centres (200, 100) and (500, 100)
    auto board = held(190, 265, "board_double", 320, 15, "LevelElementBoard");
    auto r1 = rope(200, 100, 164.25), r2 = rope(500, 100, 164.25);
    auto a1 = adapterOf(r1), a2 = adapterOf(r2);
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(a1->connectType(), AdapterLevelElementRope::CONNECT_TYPE_DOUBLE);
    EXPECT_EQ(a2->connectType(), AdapterLevelElementRope::CONNECT_TYPE_DOUBLE);
    tick(30);
    ASSERT_TRUE(heldByRope(board, r1) && heldByRope(board, r2));
    const auto farEnd1 = a1->arrRoreSegments().back();

    model->releaseAllJointsForBody(a1->arrRoreSegments()[3]);
    tick(60);
    EXPECT_TRUE(heldByRope(board, r2));
    EXPECT_TRUE(heldByRope(right, r2));
    EXPECT_TRUE(joined(board->arrBodies().front(), farEnd1));
    EXPECT_FALSE(heldByRope(left, r1));
    // The cut rope has faded out: its loose segments left the space, the pinned far end stayed.
    EXPECT_TRUE(a1->isDestroyed());
    for (const auto& s : r1->arrBodies()) EXPECT_EQ(inSpace(s), s == farEnd1);
    for (const auto& link : r2->arrDistanceJoints()) EXPECT_TRUE(inSpace(link));
    // Still up: hanging from the right rope, not fallen to the floor of the stage.
    EXPECT_LT(board->arrBodies().front()->position().y, 170 + 600);
}

// When a held element disappears the rope lets go and fades without the cut sound: from full opacity the
// pieces vanish on the sixth tick, and the adapter then leaves the bus and takes its segments out of the
// space. The pieces stand still while they fade.
TEST_F(RopeCutTest, ALostHeldElementFadesTheRopeWithoutSound) {
    hang();
    p->destroy(true);
    tick();
    EXPECT_TRUE(a->disconnected());
    EXPECT_TRUE(a->arrConnectedElems().empty());
    EXPECT_TRUE(a->ropeCoonectStart()->isDead());
    EXPECT_TRUE(a->ropeCoonectEnd()->isDead());
    ASSERT_FALSE(a->arrRopeQuades().empty());
    const auto piece = a->arrRopeQuades()[20];
    const float x = piece->x(), y = piece->y();
    for (int t = 1; t <= 4; ++t) {
        tick();
        ASSERT_FALSE(a->arrRopeQuades().empty()) << t;
        EXPECT_NEAR(piece->opacity(), 1 - 0.2 * t, 1e-9);
    }
    tick();
    EXPECT_FALSE(a->arrRopeQuades().empty());
    EXPECT_GT(piece->opacity(), 0);
    EXPECT_FALSE(a->isDestroyed());
    EXPECT_FLOAT_EQ(piece->x(), x);
    EXPECT_FLOAT_EQ(piece->y(), y);
    tick();
    EXPECT_TRUE(a->arrRopeQuades().empty());
    EXPECT_EQ(piece->parent(), nullptr);
    EXPECT_TRUE(a->isDestroyed());
    EXPECT_FALSE(heldByRope(h, r));
    for (const auto& s : r->arrBodies()) EXPECT_FALSE(inSpace(s));
    EXPECT_EQ(cutSounds(), 0);
    tick(3);
}

// A cut stops the cut rope's pieces where they lay, and its curve is then laid through the segments it kept;
// a rope beside it, swinging meanwhile, is still drawn along its own segments. Nine segments have their
// control points at 0, 3, 6 and 8, and a cut at segment 7 keeps 0 to 7: as many control points, the last
// one moved.
TEST_F(RopeCutTest, ACutRopeFadesWhereItLayAndItsNeighbourFollowsItsOwnSegments) {
    const auto [cut, beside, other] = twoRopes(275, 184.25);
    ASSERT_TRUE(cut && beside);
    ASSERT_EQ(cut->arrRoreSegments().size(), 9u);
    tick(120);
    std::vector<std::pair<float, float>> laid;
    for (const auto& piece : cut->arrRopeQuades()) laid.emplace_back(piece->x(), piece->y());
    const auto curveBefore = cut->arrPoints();

    model->releaseAllJointsForBody(cut->arrRoreSegments()[7]);
    ASSERT_EQ(cut->arrRoreSegments().size(), 8u);
    other->arrBodies().front()->applyImpulse({3000, 0});
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE(t);
        tick();
        ASSERT_EQ(cut->arrRopeQuades().size(), laid.size());
        for (std::size_t k = 0; k < laid.size(); ++k) {
            EXPECT_EQ(cut->arrRopeQuades()[k]->x(), laid[k].first) << k;
            EXPECT_EQ(cut->arrRopeQuades()[k]->y(), laid[k].second) << k;
        }
        EXPECT_THAT(cut->arrPoints(), ::testing::ElementsAreArray(curveThroughSegments(*cut)));
        expectPiecesOn(*beside, curveThroughSegments(*beside));
    }
    EXPECT_NE(cut->arrPoints(), curveBefore);
    EXPECT_GT(beside->arrRopeQuades().back()->x(), 505);
    tick();
    EXPECT_TRUE(cut->isDestroyed());
    EXPECT_FALSE(beside->isDestroyed());
}

// A cut rope built first fades while the rope built after it swings: all its pieces fade alike and leave the
// play field together on the sixth tick, which moves every later child of the field down; the other rope is
// drawn along its own segments with its end clip just above its last piece. (On the tick the faded rope
// leaves the bus, the adapter after it in the registry misses that tick's walk and is drawn on the next.)
TEST_F(RopeCutTest, AFadedRopeLeavesTogetherWhileItsNeighbourSwings) {
    const auto [cut, beside, other] = twoRopes(255, 164.25);
    ASSERT_TRUE(cut && beside);
    tick(60);
    const auto pieces = cut->arrRopeQuades();
    ASSERT_FALSE(pieces.empty());
    const auto end = beside->ropeCoonectEnd();
    ASSERT_LT(field->getChildIndex(pieces.back().get()), field->getChildIndex(end.get()));

    model->releaseAllJointsForBody(cut->arrRoreSegments()[4]);
    other->arrBodies().front()->applyImpulse({3000, 0});
    double opacity = 1;
    for (int t = 1; t <= 9; ++t) {
        SCOPED_TRACE(t);
        tick();
        opacity = std::max(0.0, opacity - AdapterLevelElementRope::FADE_STEP);
        for (const auto& piece : pieces) {
            EXPECT_EQ(piece->parent() != nullptr, t < 6);
            if (t < 6) {
                EXPECT_EQ(piece->opacity(), opacity);
                EXPECT_EQ(piece->alpha(), static_cast<float>(opacity));
            }
        }
        EXPECT_EQ(cut->isDestroyed(), t >= 6);
        if (t != 6)
            expectPiecesOn(*beside, curveThroughSegments(*beside));
        EXPECT_EQ(field->getChildIndex(end.get()),
                  field->getChildIndex(beside->arrRopeQuades().back().get()) + 1);
    }
    EXPECT_GT(beside->arrRopeQuades().back()->x(), 505);
}

// A rope too short for one segment is finished when built: no bodies, no drawing, nothing to swipe, and it
// leaves the bus; the level goes on.
TEST_F(RopeCutTest, ARopeWithoutSegmentsBuildsNothing) {
    auto h0 = hook(280, 80);
    auto r0 = rope(300, 100, 15);
    auto a0 = adapterOf(r0);
    ASSERT_TRUE(a0);
    EXPECT_EQ(a0->numSegments(), 0);
    EXPECT_TRUE(a0->arrRoreSegments().empty());
    EXPECT_TRUE(r0->arrBodies().empty());
    EXPECT_TRUE(a0->arrRopeQuades().empty());
    EXPECT_EQ(a0->ropeCoonectStart(), nullptr);
    EXPECT_TRUE(a0->isDestroyed());
    EXPECT_TRUE(h0->arrPivotJoints().empty());
    EXPECT_EQ(r0->content(), nullptr);
    swipe({200, 280}, {400, 280});
    tick(5);
    EXPECT_EQ(cutSounds(), 0);
    EXPECT_FALSE(r0->isDead());
}

// A static element within reach of the far end (or of a start that hangs from something else) is not the
// rope's anchor: the start clip and the first piece stay where the rope is tied.
TEST_F(RopeCutTest, AStaticElementBesideAnEndDoesNotMoveTheDrawnRope) {
    struct Case {
        const char* what;
        bool onHook;
        double x;  // where the rope hangs
    };
    for (const auto& c :
         {Case{"hook, slab by the far end", true, 200}, Case{"plummet, slab by the start", false, 500}}) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<LevelElement> top;
        if (c.onHook) {
            top = hook(c.x - 20, 80);
            slab(c.x + 10, 240);  // its corner 10 from the far end (x, 260)
        } else {
            top = held(c.x - 20, 65, "plummet");  // centre (x, 85): holds the start (x, 120)
            slab(c.x + 10, 110);
        }
        auto rr = rope(c.x, 100, 164.25);
        auto aa = adapterOf(rr);
        ASSERT_TRUE(aa);
        EXPECT_EQ(aa->isFirstStatic(), c.onHook);
        EXPECT_EQ(aa->staticLe(), c.onHook ? top : nullptr);
        tick();
        const auto& first = aa->arrRopeQuades().front();
        const auto start = aa->ropeCoonectStart();
        EXPECT_FLOAT_EQ(start->x(), first->x());
        EXPECT_FLOAT_EQ(start->y(), first->y());
        EXPECT_NEAR(first->x(), c.x, 2);
        EXPECT_LT(first->y(), 125);
    }
}

// A level cleared within the same play field leaves none of the rope's pieces, clips or segments behind.
TEST_F(RopeCutTest, ALevelClearTakesThePiecesClipsAndSegments) {
    hang();
    const auto pieces = a->arrRopeQuades();
    const auto segments = a->arrRoreSegments();
    field->clearLevel();
    for (const auto& piece : pieces) EXPECT_EQ(piece->parent(), nullptr);
    EXPECT_EQ(a->ropeCoonectStart()->parent(), nullptr);
    EXPECT_EQ(a->ropeCoonectEnd()->parent(), nullptr);
    EXPECT_TRUE(a->isDestroyed());
    for (const auto& s : segments) EXPECT_FALSE(inSpace(s));
    tick(3);
    for (const auto& piece : pieces) EXPECT_EQ(piece->parent(), nullptr);
}

}  // namespace
}  // namespace rope_test
