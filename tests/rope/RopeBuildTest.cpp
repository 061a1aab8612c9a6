#include <gmock/gmock.h>

#include "geom/CatmullRom.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "rope/RopeFixture.h"

namespace rope_test {
namespace {

using ::testing::ElementsAreArray;
using Points = std::vector<CatmullRom::Point>;

class RopeBuildTest : public RopeFixture {};

// Built from its layout: heightStart / 20 segments, 20 apart along the rope's axis (straight down at rotation
// 0, turning clockwise with the layout), the first 20 from its position, linked by joints of their distance
// plus 2; each segment weighs what its kind (the name's second part) says. The rope's own picture and body
// go.
TEST_F(RopeBuildTest, SegmentsLinksAndMassesFollowTheLayout) {
    struct Case {
        const char* id;
        double height;
        double degrees;
        int segments;
        double mass;  // NaN: the engine's own mass of the square
        Vec2 axis;
    };
    const double c60 = std::cos(physics_test::kPi / 3), s60 = std::sin(physics_test::kPi / 3);
    const Case cases[] = {
        {"rope", 164.25, 0, 8, 0.75, {0, 1}},         {"rope_heavy", 130.35, 0, 6, 2, {0, 1}},
        {"rope_light", 227.55, 0, 11, 0.05, {0, 1}},  {"rope_x", 133.2, 0, 6, std::nan(""), {0, 1}},
        {"rope_", 246.65, 60, 12, 0.75, {-s60, c60}},  // down and to the left
        {"rope", 164.25, -60, 8, 0.75, {s60, c60}},    // down and to the right
    };
    double engineMass = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.degrees));
        auto r = rope(300, 100, c.height, c.id, c.degrees);
        auto a = adapterOf(r);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->numSegments(), c.segments);
        EXPECT_EQ(r->content(), nullptr);
        const auto& segs = a->arrRoreSegments();
        ASSERT_EQ(static_cast<int>(segs.size()), c.segments);
        EXPECT_EQ(r->arrBodies(), segs);  // the rope's own body is gone
        for (int i = 0; i < c.segments; ++i) {
            const Vec2 want = Vec2{300, 270} + c.axis * (20.0 * (i + 1));
            EXPECT_NEAR(segs[i]->position().x, want.x, 1e-3);
            EXPECT_NEAR(segs[i]->position().y, want.y, 1e-3);
            EXPECT_TRUE(inSpace(segs[i]));
            EXPECT_TRUE(segs[i]->shapes().front().sensor);
            if (std::isnan(c.mass))
                engineMass = segs[i]->mass();
            else
                EXPECT_DOUBLE_EQ(segs[i]->mass(), c.mass);
        }
        ASSERT_EQ(static_cast<int>(r->arrDistanceJoints().size()), c.segments - 1);
        for (const auto& j : r->arrDistanceJoints()) {
            auto link = std::dynamic_pointer_cast<physics::DistanceJoint>(j);
            ASSERT_TRUE(link);
            EXPECT_NEAR(link->max(), 22, 1e-9);
            EXPECT_EQ(link->min(), 0);
            EXPECT_TRUE(inSpace(j));
        }
    }
    EXPECT_GT(engineMass, 0);
    EXPECT_NE(engineMass, 0.75);
}

// Each end holds the element it touches: the start its hook's centre (the hook is its static anchor), the
// far end a "..._top" element by its top with an angle lock, after moving it left by half its width.
TEST_F(RopeBuildTest, TheEndsPinTheHookAndTheHeldElement) {
    auto h = hook(280, 80);  // its centre (300, 100) + 170
    auto r = rope(300, 100, 164.25);
    auto a = adapterOf(r);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->arrConnectedElems().size(), 1u);
    EXPECT_EQ(a->arrConnectedElems().front(), h);
    EXPECT_TRUE(a->isFirstStatic());
    EXPECT_EQ(a->staticLe(), h);
    EXPECT_EQ(a->firstConBody(), h->arrBodies().front());
    EXPECT_EQ(a->lastConBody(), h->arrBodies().front());
    EXPECT_EQ(a->connectType(), AdapterLevelElementRope::CONNECT_TYPE_DEFAULT);
    ASSERT_EQ(h->arrPivotJoints().size(), 1u);
    auto pin = std::dynamic_pointer_cast<physics::PivotJoint>(h->arrPivotJoints().front());
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->bodyB(), a->arrRoreSegments().front());
    EXPECT_TRUE(inSpace(pin));

    // A second rope whose far end reaches a plummet named "plummet_top" (its box 40 x 40, centre (500, 290)).
    auto p = held(480, 270, "plummet_top");
    const Vec2 before = p->arrBodies().front()->position();
    auto r2 = rope(500, 100, 164.25);
    auto a2 = adapterOf(r2);
    ASSERT_TRUE(a2);
    EXPECT_EQ(a2->connectType(), AdapterLevelElementRope::CONNECT_TYPE_TOP);
    ASSERT_EQ(a2->arrConnectedElems().size(), 1u);
    EXPECT_EQ(a2->arrConnectedElems().front(), p);
    EXPECT_FALSE(a2->isFirstStatic());
    EXPECT_NEAR(p->arrBodies().front()->position().x, before.x - 20, 1e-9);
    ASSERT_EQ(p->arrPivotJoints().size(), 1u);
    auto top = std::dynamic_pointer_cast<physics::PivotJoint>(p->arrPivotJoints().front());
    EXPECT_NEAR(top->anchorA().y, -20, 1e-9);
    EXPECT_EQ(top->bodyB(), a2->arrRoreSegments().back());
    ASSERT_EQ(p->arrAngleJoinsWithRatio().size(), 1u);
    EXPECT_FALSE(p->arrAngleJoinsWithRatio().front()->collideBodies());
    // Every joint is listed for the level's clean-up.
    for (const std::shared_ptr<physics::Joint>& j :
         {std::shared_ptr<physics::Joint>(pin), std::shared_ptr<physics::Joint>(top)})
        EXPECT_NE(std::find(model->vecPhConstraint().begin(), model->vecPhConstraint().end(), j),
                  model->vecPhConstraint().end());
}

// A rope hung straight down from the centre of its hook, holding by its top a bomb laid so that the hold's
// shift puts the bomb right under the rope: after a settling while, nothing of it moves any more (the
// level runner calls a level whose bodies still move after 30 s untouched a fault), and the bomb still
// hangs at the rope's full length under the hook.
TEST_F(RopeBuildTest, ARopeHungStraightWithABombAtItsEndComesToRest) {
    hook(280, 80);  // its centre (300, 100) + 170
    // Its top 4 below its corner (a circle of radius 56 in a picture 104 high), at the rope's end; the
    // rope, built next, finds it there and moves it left by its radius.
    auto bomb = held(300, 264, "bomb_top", 112, 104, "LevelElementBomb");
    auto r = rope(300, 100, 164.25);  // eight segments down to y 260
    auto a = adapterOf(r);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->arrConnectedElems().size(), 2u);
    EXPECT_EQ(a->connectType(), AdapterLevelElementRope::CONNECT_TYPE_TOP);
    for (const auto& j : r->arrDistanceJoints())
        EXPECT_EQ(j->errorKeptPerSecond(), AdapterLevelElementRope::JOINT_ERROR_KEPT);
    ASSERT_EQ(bomb->arrAngleJoinsWithRatio().size(), 1u);
    EXPECT_EQ(bomb->arrAngleJoinsWithRatio().front()->errorKeptPerSecond(),
              AdapterLevelElementRope::LOCK_ERROR_KEPT);
    const auto body = bomb->arrBodies().front();
    EXPECT_NEAR(body->position().x, 300, 1e-9);

    tick(20 * 60);
    double fastest = 0;
    for (int i = 0; i < 60; ++i) {
        tick();
        for (const auto& b : world->space()->bodies())
            if (b->type() == BodyType::Dynamic)
                fastest = std::max(fastest, b->velocity().length());
    }
    EXPECT_LT(fastest, 1) << "the rope or the bomb still moves after 20 s";
    EXPECT_TRUE(heldByRope(bomb, r));
    EXPECT_NEAR(body->position().x, 300, 0.5);
    // The hook's centre, the first segment pinned there, seven links of up to 22, the bomb's top to its
    // centre (its circle's radius, 56).
    EXPECT_NEAR(body->position().y, 170 + 100 + 7 * 22 + 56, 2);
}

// The curve: every third control point feeds a Catmull-Rom spline with a point about every 2 units.
TEST(CatmullRomTest, StepLengthSpansAndDegenerateInput) {
    struct Case {
        const char* what;
        Points points;
        bool loop;
        int iterations;
        int tol;
        std::size_t count;
    };
    const Case cases[] = {
        // A straight 8-segment rope: 31 + 31 + 11 points and the end point.
        {"rope", {{0, 0}, {0, 60}, {0, 120}, {0, 140}}, false, 8, 2, 74},
        {"two equal points", {{5, 5}, {5, 5}}, false, 8, 2, 2},
        {"one point", {{5, 5}}, false, 8, 2, 0},
        {"no iterations", {{0, 0}, {0, 60}}, false, 0, 0, 0},
        {"iterations", {{0, 0}, {0, 60}, {0, 120}}, false, 4, 0, 9},
        {"loop", {{0, 0}, {60, 0}, {60, 60}}, true, 4, 0, 13},
        {"negative step length", {{0, 0}, {0, 60}}, false, 4, -2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = CatmullRom::spline(c.points, c.loop, c.iterations, c.tol);
        ASSERT_EQ(out.size(), c.count);
        if (c.count > 0 && !c.loop) {
            EXPECT_EQ(out.front(), c.points.front());
            EXPECT_EQ(out.back(), c.points.back());
        }
    }
    const auto rope = CatmullRom::spline({{0, 0}, {0, 60}, {0, 120}, {0, 140}}, false, 8, 2);
    // The curve runs down the rope without turning back.
    for (std::size_t i = 1; i < rope.size(); ++i) EXPECT_GE(rope[i].y, rope[i - 1].y) << i;
    EXPECT_NEAR(rope[31].y, 60, 1e-9);
    EXPECT_NEAR(rope[62].y, 120, 1e-9);

    EXPECT_THAT(CatmullRom::simplifyRadialDist({{1, 1}}), ElementsAreArray(Points{{1, 1}}));
    EXPECT_THAT(CatmullRom::simplifyRadialDist({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
                ElementsAreArray(Points{{0, 0}, {3, 0}}));
    EXPECT_THAT(CatmullRom::simplifyRadialDist({{0, 0}, {9, 0}, {10, 0}, {20, 0}}),
                ElementsAreArray(Points{{0, 0}, {9, 0}, {20, 0}}));
    // A last point equal to a kept one but not kept itself still ends the list.
    EXPECT_THAT(CatmullRom::simplifyRadialDist({{0, 0}, {9, 0}, {0, 0}}),
                ElementsAreArray(Points{{0, 0}, {9, 0}, {0, 0}}));
}

TEST(RopeControlPoints, EveryThirdSegmentAndTheLastOnce) {
    using Indices = std::vector<std::size_t>;
    EXPECT_THAT(AdapterLevelElementRope::controlIndices(8), ElementsAreArray(Indices{0, 3, 6, 7}));
    EXPECT_THAT(AdapterLevelElementRope::controlIndices(6), ElementsAreArray(Indices{0, 3, 5}));
    EXPECT_THAT(AdapterLevelElementRope::controlIndices(7), ElementsAreArray(Indices{0, 3, 6}));
    EXPECT_THAT(AdapterLevelElementRope::controlIndices(1), ElementsAreArray(Indices{0}));
    EXPECT_TRUE(AdapterLevelElementRope::controlIndices(0).empty());
}

// The first drawing lays 74 pieces on a straight 8-segment rope in runs of 15 from light; they follow the
// segments. The start clip sits on the hook's centre and stays there while the rope swings; the end clip
// follows the curve's last point above the last piece. Neither shows before it is placed.
TEST_F(RopeBuildTest, PiecesFollowTheSegmentsAndTheClipsSitAtTheEnds) {
    auto h = hook(280, 80);
    auto p = held(280, 255, "plummet");  // centre (300, 275): 15 below the far end
    auto r = rope(300, 100, 164.25);
    auto a = adapterOf(r);
    ASSERT_TRUE(a);
    const auto& pieces = a->arrRopeQuades();
    ASSERT_EQ(pieces.size(), 74u);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const bool light = k < 15 || (k >= 30 && k < 45) || k >= 60;
        EXPECT_EQ(pieces[k]->color(),
                  light ? AdapterLevelElementRope::LIGHT_COLOUR : AdapterLevelElementRope::DARK_COLOUR)
            << k;
        EXPECT_EQ(pieces[k]->parent(), field.get());
    }
    EXPECT_FLOAT_EQ(pieces.front()->x(), 300);
    EXPECT_FLOAT_EQ(pieces.front()->y(), 120);
    EXPECT_FLOAT_EQ(pieces.back()->y(), 260);
    ASSERT_TRUE(a->ropeCoonectStart() && a->ropeCoonectEnd());
    EXPECT_FALSE(a->ropeCoonectStart()->visible());
    EXPECT_FALSE(a->ropeCoonectEnd()->visible());
    EXPECT_EQ(a->ropeCoonectEnd()->content()->numFrames(), 8);

    tick();
    const auto start = a->ropeCoonectStart();
    const auto end = a->ropeCoonectEnd();
    EXPECT_TRUE(start->visible());
    EXPECT_TRUE(end->visible());
    EXPECT_FLOAT_EQ(start->x(), 300);
    EXPECT_FLOAT_EQ(start->y(), 100);
    EXPECT_TRUE(start->isOnPosition());

    // Pushed aside, the held body swings the rope: pieces and end clip follow, the start clip stays.
    p->arrBodies().front()->applyImpulse({3000, 0});
    tick(20);
    const auto& segs = a->arrRoreSegments();
    const Vec2 last = segs.back()->position();
    EXPECT_GT(last.x, 305);
    EXPECT_NEAR(a->arrRopeQuades()[10]->x(), a->arrPoints()[10].x, 1e-3);
    EXPECT_NEAR(end->x(), std::floor(last.x + 0.5), 1e-3);
    EXPECT_NEAR(end->y(), std::floor(last.y - 170 + 0.5), 1e-3);
    EXPECT_FLOAT_EQ(start->x(), 300);
    EXPECT_FLOAT_EQ(start->y(), 100);
    EXPECT_EQ(field->getChildIndex(end.get()), field->getChildIndex(a->arrRopeQuades().back().get()) + 1);
    // A piece per point, or one fewer after the curve grew (its last point gets none).
    const std::size_t points = a->arrPoints().size(), laid = a->arrRopeQuades().size();
    EXPECT_TRUE(laid == points || laid + 1 == points) << laid << " " << points;
    // Pieces added as the hanging rope stretched are dark.
    for (std::size_t k = 74; k < laid; ++k)
        EXPECT_EQ(a->arrRopeQuades()[k]->color(), AdapterLevelElementRope::DARK_COLOUR) << k;
}

// The first piece, pulled onto the hook while the start clip is placed there, lies on the curve again from
// the next tick; a rope that has come to rest still lies on the curve through its segments, and once pushed
// again after resting it is laid anew along where its segments went.
TEST_F(RopeBuildTest, ARopeMovedAgainAfterRestingIsDrawnWhereItsSegmentsLie) {
    hook(280, 80);
    auto p = held(280, 255, "plummet");
    auto a = adapterOf(rope(300, 100, 164.25));
    ASSERT_TRUE(a);
    auto expectOnCurve = [&](const char* when) {
        SCOPED_TRACE(when);
        const Points curve = curveThroughSegments(*a);
        const auto& pieces = a->arrRopeQuades();
        ASSERT_FALSE(pieces.empty());
        ASSERT_LE(pieces.size(), curve.size());
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_NEAR(pieces[k]->x(), curve[k].x, 1e-3) << k;
            EXPECT_NEAR(pieces[k]->y(), curve[k].y, 1e-3) << k;
        }
    };
    tick();
    ASSERT_TRUE(a->ropeCoonectStart()->isOnPosition());
    tick();
    expectOnCurve("after the start clip was placed");
    tick(900);
    const float restX = a->arrRopeQuades().back()->x();
    tick(60);
    EXPECT_FLOAT_EQ(a->arrRopeQuades().back()->x(), restX);  // at rest
    expectOnCurve("at rest");

    p->arrBodies().front()->applyImpulse({3000, 0});
    for (int t = 1; t <= 3; ++t) {
        tick();
        expectOnCurve("pushed");
    }
    EXPECT_GT(a->arrRopeQuades().back()->x(), restX + 1);
}

// A long rope swung from its load moves its lower spans first and its upper ones later, and comes to rest
// again: on every tick its curve is the one laid from scratch through its segments, to the last bit, and
// every piece is placed and turned as a drawing from scratch would place it.
TEST_F(RopeBuildTest, ALongSwingingRopeIsDrawnOnEveryTickAsIfLaidAnew) {
    hook(280, 80);
    auto p = held(280, 695, "plummet");  // 15 below the far end of 30 segments
    auto a = adapterOf(rope(300, 100, 604.25));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->arrRoreSegments().size(), 30u);
    tick();  // the first piece goes onto the hook with the start clip
    auto expectLaidAnew = [&](const char* when, int ticks) {
        SCOPED_TRACE(when);
        for (int t = 0; t < ticks; ++t) {
            tick();
            const auto curve = curveThroughSegments(*a);
            ASSERT_THAT(a->arrPoints(), ElementsAreArray(curve)) << t;
            expectPiecesOn(*a, curve);
            if (::testing::Test::HasFailure())
                FAIL() << "tick " << t;
        }
    };
    // Pushed at once: on the next tick the rope moves and the first piece goes back onto the curve.
    p->arrBodies().front()->applyImpulse({4000, 0});
    expectLaidAnew("swung", 240);
    tick(1200);
    expectLaidAnew("come to rest", 10);
    p->arrBodies().front()->applyImpulse({-4000, 0});
    expectLaidAnew("swung back", 60);
}

// A loose rope without gravity lies where its segments are put. Moved sideways as a whole, every piece moves
// and none turns; then with its far end put aside, the pieces at the start of the spans it frames turn where
// they lie. Each time every piece lies, turns and is drawn as a drawing from scratch would have it.
TEST_F(RopeBuildTest, PiecesMovedWithoutTurningAndTurnedWithoutMovingAreDrawnAsLaidAnew) {
    world->space()->setGravity({0, 0});
    auto a = adapterOf(rope(300, 100, 164.25));
    ASSERT_TRUE(a);
    const auto& segments = a->arrRoreSegments();
    ASSERT_EQ(segments.size(), 8u);
    tick();
    auto place = [&] {
        std::vector<std::pair<Vec2, float>> out;
        for (const auto& piece : a->arrRopeQuades())
            out.push_back({{piece->x(), piece->y()}, piece->rotation()});
        return out;
    };
    const auto straight = place();

    for (const auto& s : segments) s->setPosition(s->position() + Vec2{5, 0});
    tick();
    expectPiecesOn(*a, curveThroughSegments(*a));
    const auto moved = place();
    ASSERT_EQ(moved.size(), straight.size());
    for (std::size_t k = 0; k < moved.size(); ++k) {
        EXPECT_EQ(moved[k].first.x, straight[k].first.x + 5) << k;
        EXPECT_EQ(moved[k].first.y, straight[k].first.y) << k;
        EXPECT_EQ(moved[k].second, straight[k].second) << k;
    }

    segments.back()->setPosition(segments.back()->position() + Vec2{6, 0});
    tick();
    expectPiecesOn(*a, curveThroughSegments(*a));
    const auto bent = place();
    int turnedInPlace = 0;
    for (std::size_t k = 0; k < std::min(bent.size(), moved.size()); ++k)
        turnedInPlace += bent[k].first == moved[k].first && bent[k].second != moved[k].second;
    EXPECT_GE(turnedInPlace, 2);
}

// Drawn, a hanging rope is a cord of its colour 4 units wide with a 1-unit outline along both sides and the
// background beyond.
TEST_F(RopeBuildTest, TheDrawnRopeIsAnOutlinedCord) {
    hook(280, 80);
    held(280, 255, "plummet");
    rope(300, 100, 164.25);
    tick(30);
    display::SoftwareSurface surface(768, 1364);
    ASSERT_TRUE(surface.valid());
    display::Renderer renderer(surface.renderer());
    stage->setColor(0x8fd0ee);
    ASSERT_TRUE(stage->render(renderer));
    auto rgb = [&](int x, int y) { return surface.pixel(x, y) >> 8; };
    const int y = 170 + 180;  // the play field lies 170 below the stage's top
    int left = -1;
    for (int x = 280; x < 320 && left < 0; ++x)
        if (rgb(x, y) != 0x8fd0ee)
            left = x;
    ASSERT_GE(left, 290);
    EXPECT_EQ(rgb(left, y), RopePeace::OUTLINE_COLOUR);
    for (int x = left + 1; x <= left + 4; ++x) {
        const auto c = rgb(x, y);
        EXPECT_TRUE(c == AdapterLevelElementRope::LIGHT_COLOUR || c == AdapterLevelElementRope::DARK_COLOUR)
            << std::hex << c << " at " << std::dec << x;
    }
    EXPECT_EQ(rgb(left + 5, y), RopePeace::OUTLINE_COLOUR);
    EXPECT_EQ(rgb(left + 6, y), 0x8fd0eeu);
}

// A rope that holds nothing places no clip and never shows one at the play field's origin.
TEST_F(RopeBuildTest, ALooseRopeShowsNoEndClip) {
    auto r = rope(300, 100, 164.25);
    auto a = adapterOf(r);
    ASSERT_TRUE(a);
    tick(3);
    EXPECT_TRUE(a->arrConnectedElems().empty());
    EXPECT_FALSE(a->ropeCoonectEnd()->visible());
    EXPECT_TRUE(a->ropeCoonectStart()->visible());
    EXPECT_FALSE(a->ropeCoonectStart()->isOnPosition());
}

}  // namespace
}  // namespace rope_test
