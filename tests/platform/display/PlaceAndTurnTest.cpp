// Placing and turning an object in one call, by an angle or along a direction: the same object as the two
// setters one after the other give, and a redraw exactly when something changed; and many children changed
// in one batch, noticed up the tree once.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform::display;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A stage that draws only frames in which something changed, with one 12 x 4 quad turned about its centre.
struct OneQuad {
    explicit OneQuad(bool rasterising = false)
        : surface(200, 200), renderer(surface.renderer()), stage(std::make_shared<Stage>(200, 200)) {
        renderer.setRasterising(rasterising);
        stage->setColor(0x000000);
        stage->setWindowSize(200, 200);
        stage->setSkipUnchangedFrames(true);
        quad->setPivot(6, 2);
        stage->addChild(quad);
        redrawn();
    }
    // Whether the stage drew a frame, that is, whether anything changed since the last frame.
    bool redrawn() { return stage->render(renderer); }

    SoftwareSurface surface;
    Renderer renderer;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(12, 4, 0xFFFFFF);
};

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void expectSameTransform(const DisplayObject& got, const DisplayObject& want) {
    EXPECT_TRUE(sameBits(got.x(), want.x()));
    EXPECT_TRUE(sameBits(got.y(), want.y()));
    EXPECT_TRUE(sameBits(got.rotation(), want.rotation())) << got.rotation() << " " << want.rotation();
    const Matrix& g = got.transformationMatrix();
    const Matrix& w = want.transformationMatrix();
    for (auto [a, b] : {std::pair{g.a, w.a}, {g.b, w.b}, {g.c, w.c}, {g.d, w.d}, {g.tx, w.tx}, {g.ty, w.ty}})
        EXPECT_TRUE(sameBits(a, b)) << a << " " << b;
}

TEST(PlaceAndTurn, TogetherIsPlaceThenTurnWithOneRedraw) {
    struct Case {
        const char* name;
        float x, y, rotation;
        bool redraw;
    };
    // From (10, 20) turned by 0.5.
    const std::vector<Case> cases = {
        {"unchanged", 10, 20, 0.5f, false},    {"moved only", 15, 20, 0.5f, true},
        {"turned only", 10, 20, -1.25f, true}, {"moved and turned", -3, 40, 2, true},
        {"turned to NaN", 10, 20, kNaN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneQuad apart, together;
        for (OneQuad* s : {&apart, &together}) {
            s->quad->setPosition(10, 20);
            s->quad->setRotation(0.5f);
            s->redrawn();
        }
        apart.quad->setPosition(c.x, c.y);
        apart.quad->setRotation(c.rotation);
        together.quad->setPositionAndRotation(c.x, c.y, c.rotation);
        expectSameTransform(*together.quad, *apart.quad);
        EXPECT_EQ(apart.redrawn(), c.redraw);
        EXPECT_EQ(together.redrawn(), c.redraw);
    }
}

// Its rotation reads as the angle of the direction, to the last bit; its transform is that angle's within a
// float's rounding of the cosine and sine. Directions without a length, or not finite, turn it by their
// angle as an angle does.
TEST(PlaceAndTurn, AlongADirectionReadsAsItsAngle) {
    struct Case {
        const char* name;
        double dx, dy;
        bool byAngle;  // the transform is exactly that of the angle
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"right", 1, 0, false},
        {"down", 0, 2, false},
        {"left", -3, 0, false},
        {"up", 0, -0.5, false},
        {"down left, 3-4-5", -3, 4, false},
        {"short and steep", 1e-3, -2.5e-2, false},
        {"long", 1e200, -3e200, true},  // its squared length is not finite
        {"none", 0, 0, true},
        {"infinite", inf, 1, true},
        {"NaN", std::nan(""), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneQuad along, turned;
        along.quad->setPositionAndDirection(40, 60, c.dx, c.dy);
        turned.quad->setPositionAndRotation(40, 60, static_cast<float>(std::atan2(c.dy, c.dx)));
        EXPECT_TRUE(along.redrawn());
        if (c.byAngle) {
            expectSameTransform(*along.quad, *turned.quad);
            continue;
        }
        EXPECT_TRUE(sameBits(along.quad->rotation(), turned.quad->rotation()));
        const Matrix& g = along.quad->transformationMatrix();
        const Matrix& w = turned.quad->transformationMatrix();
        for (auto [a, b] : {std::pair{g.a, w.a}, {g.b, w.b}, {g.c, w.c}, {g.d, w.d}}) EXPECT_NEAR(a, b, 2e-7);
        EXPECT_NEAR(g.tx, w.tx, 1e-5);
        EXPECT_NEAR(g.ty, w.ty, 1e-5);
    }
}

// A run of changes on one object: each shows in its place, rotation and transform, and draws again exactly
// when something changed; what was worked out for a direction never outlives the next turn.
TEST(PlaceAndTurn, EveryChangeAlongADirectionShowsAndNoOtherDoes) {
    struct Step {
        const char* name;
        std::function<void(Quad&)> change;
        bool redraw;
        float x, y;
        double angle;  // the rotation it then reads (as a float) and is drawn turned by
    };
    const double along = std::atan2(4.0, 3.0), across = std::atan2(3.0, -4.0);
    const std::vector<Step> steps = {
        {"placed along (3, 4)", [](Quad& q) { q.setPositionAndDirection(10, 20, 3, 4); }, true, 10, 20,
         along},
        {"the same again", [](Quad& q) { q.setPositionAndDirection(10, 20, 3, 4); }, false, 10, 20, along},
        {"the same, read first",
         [](Quad& q) {
             (void)q.rotation();
             q.setPositionAndDirection(10, 20, 3, 4);
         },
         false, 10, 20, along},
        {"moved without turning", [](Quad& q) { q.setPositionAndDirection(11, 20, 3, 4); }, true, 11, 20,
         along},
        {"turned without moving", [](Quad& q) { q.setPositionAndDirection(11, 20, -4, 3); }, true, 11, 20,
         across},
        {"turned by its own angle", [](Quad& q) { q.setRotation(static_cast<float>(std::atan2(3.0, -4.0))); },
         false, 11, 20, across},
        {"turned by an angle", [](Quad& q) { q.setRotation(0.5f); }, true, 11, 20, 0.5},
        {"back along the direction it had", [](Quad& q) { q.setPositionAndDirection(11, 20, -4, 3); }, true,
         11, 20, across},
        {"along (1, 1), then at once placed and turned by an angle",
         [](Quad& q) {
             q.setPositionAndDirection(1, 2, 1, 1);
             q.setPositionAndRotation(5, 5, 0.25f);
         },
         true, 5, 5, 0.25},
        {"along (1, 1), then at once turned by an angle",
         [](Quad& q) {
             q.setPositionAndDirection(5, 6, 1, 1);
             q.setRotation(-2);
         },
         true, 5, 6, -2},
        {"along (3, 4), then at once moved",
         [](Quad& q) {
             q.setPositionAndDirection(5, 6, 3, 4);
             q.setPosition(7, 6);
         },
         true, 7, 6, along},
    };
    OneQuad s;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*s.quad);
        EXPECT_EQ(s.redrawn(), step.redraw);
        EXPECT_EQ(s.quad->x(), step.x);
        EXPECT_EQ(s.quad->y(), step.y);
        EXPECT_TRUE(sameBits(s.quad->rotation(), static_cast<float>(step.angle))) << s.quad->rotation();
        const Matrix want = Matrix::compose(step.x, step.y, 6, 2, 1, 1, static_cast<float>(step.angle));
        const Matrix& got = s.quad->transformationMatrix();
        for (auto [a, b] : {std::pair{got.a, want.a}, {got.b, want.b}, {got.c, want.c}, {got.d, want.d}})
            EXPECT_NEAR(a, b, 2e-7);
        EXPECT_NEAR(got.tx, want.tx, 1e-5);
        EXPECT_NEAR(got.ty, want.ty, 1e-5);
    }
}

// What the rounding of the cosine and sine leaves does not show: quads laid along directions all round are
// drawn to the same pixels as quads turned by the directions' angles.
TEST(PlaceAndTurn, AlongADirectionDrawsTheSamePixelsAsItsAngle) {
    OneQuad along(true), turned(true);
    ASSERT_TRUE(along.surface.valid());
    for (int k = 0; k < 48; ++k) {
        const double dx = std::cos(k * 0.37) * (1 + k % 5), dy = std::sin(k * 0.37) * (1 + k % 3);
        const float x = static_cast<float>(20 + (k % 8) * 22) + 0.3f * static_cast<float>(k % 3);
        const float y = static_cast<float>(20 + (k / 8) * 30) + 0.45f * static_cast<float>(k % 2);
        auto a = std::make_shared<Quad>(12, 4, 0xFFFFFF), b = std::make_shared<Quad>(12, 4, 0xFFFFFF);
        a->setPivot(6, 2);
        b->setPivot(6, 2);
        a->setPositionAndDirection(x, y, dx, dy);
        b->setPositionAndRotation(x, y, static_cast<float>(std::atan2(dy, dx)));
        along.stage->addChild(a);
        turned.stage->addChild(b);
    }
    ASSERT_TRUE(along.redrawn());
    ASSERT_TRUE(turned.redrawn());
    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(along.surface.pixel(x, y), turned.surface.pixel(x, y)) << x << "," << y;
            lit += (along.surface.pixel(x, y) >> 24) > 0x80;
        }
    EXPECT_GT(lit, 48 * 30);
}

// The quad lies in a container with a filter, whose picture is cached: every change of the quad made in a
// batch shows in the next frame, in place and colour, as it does without one; a batch that changed nothing
// draws nothing again.
TEST(ChildChanges, ChangesHeldBackShowWhenTheBatchEnds) {
    using Group = std::shared_ptr<Sprite>;
    struct Case {
        const char* name;
        std::function<void(Quad&, const Group& group, const Group& outer)> change;
        bool redraw;
    };
    const std::vector<Case> cases = {
        {"moved and turned in its container's batch",
         [](Quad& q, const Group& group, const Group&) {
             const DisplayObject::ChildChanges batch(group.get());
             q.setPositionAndDirection(150, 150, 0, 1);
         },
         true},
        {"moved, faded and shown in its container's batch",
         [](Quad& q, const Group& group, const Group&) {
             const DisplayObject::ChildChanges batch(group.get());
             q.setVisible(false);
             q.setPosition(150, 150);
             q.setAlpha(0.5f);
             q.setVisible(true);
         },
         true},
        {"moved in a batch of the container above",
         [](Quad& q, const Group&, const Group& outer) {
             const DisplayObject::ChildChanges batch(outer.get());
             q.setPosition(150, 150);
         },
         true},
        {"moved in its container's batch inside one of the container above",
         [](Quad& q, const Group& group, const Group& outer) {
             const DisplayObject::ChildChanges above(outer.get());
             const DisplayObject::ChildChanges batch(group.get());
             q.setPosition(150, 150);
         },
         true},
        {"moved in a batch of the container above inside its container's",
         [](Quad& q, const Group& group, const Group& outer) {
             const DisplayObject::ChildChanges batch(group.get());
             { const DisplayObject::ChildChanges above(outer.get()); }
             q.setPosition(150, 150);
         },
         true},
        {"a batch that changed nothing",
         [](Quad& q, const Group& group, const Group&) {
             const DisplayObject::ChildChanges batch(group.get());
             q.setPosition(q.x(), q.y());
         },
         false},
        {"a batch of no container",
         [](Quad& q, const Group&, const Group&) {
             const DisplayObject::ChildChanges batch(nullptr);
             q.setPosition(150, 150);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneQuad s(true);
        ASSERT_TRUE(s.surface.valid());
        auto outer = std::make_shared<Sprite>(), group = std::make_shared<Sprite>();
        auto warm = std::make_shared<ColorMatrixFilter>();
        warm->adjustBrightness(0.25f);
        group->setFilter(warm);
        s.stage->addChild(outer);
        outer->addChild(group);
        group->addChild(s.quad);
        s.quad->setPosition(50, 50);
        ASSERT_TRUE(s.redrawn());
        ASSERT_GT(s.surface.pixel(50, 50) >> 24, 0x80u);
        c.change(*s.quad, group, outer);
        ASSERT_EQ(s.redrawn(), c.redraw);
        const bool moved = s.quad->x() == 150;
        EXPECT_EQ(s.surface.pixel(50, 50) >> 24 > 0x80, !moved);
        EXPECT_EQ(s.surface.pixel(150, 150) >> 24 > 0x40, moved);
        EXPECT_FALSE(s.redrawn());
    }
}

}  // namespace
