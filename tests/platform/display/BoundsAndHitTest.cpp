/*
 * Checks the geometry of display objects: the box an object fills in another object's space, the
 * scale that follows from setting a size, the object found under a point, and point conversion
 * between local and global space. The tests build small trees of sprites and quads, set transforms
 * on them and compare the results with figures worked out by hand. Angles are in radians and y
 * grows downwards, so a positive rotation turns clockwise. Comparisons use a tolerance wherever
 * sines, cosines or divisions leave rounding errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

using namespace platform::display;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct BoundsCase {
    const char* what;
    float x, y, pivotX, pivotY, scaleX, scaleY, rotation;
    Rectangle expected;  // of a 100 x 50 quad, in its parent's space
};

// GoogleTest finds this overload through the namespace of BoundsCase and prints the case's label
// on failure, instead of the raw bytes of the struct.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.what;
}

class BoundsTable : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTable, BoundsInParentSpaceIncludeTransform) {
    const BoundsCase& c = GetParam();
    auto parent = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(100, 50);
    parent->addChild(q);
    q->setPosition(c.x, c.y);
    q->setPivot(c.pivotX, c.pivotY);
    q->setScaleX(c.scaleX);
    q->setScaleY(c.scaleY);
    q->setRotation(c.rotation);

    const Rectangle b = q->getBounds(parent.get());
    EXPECT_NEAR(b.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(b.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(b.width, c.expected.width, 1e-3) << c.what;
    EXPECT_NEAR(b.height, c.expected.height, 1e-3) << c.what;
    // width() and height() measure the transformed box as the parent sees it, not the quad's own
    // size: after a quarter turn the 100 x 50 quad reports 50 x 100.
    EXPECT_NEAR(q->width(), c.expected.width, 1e-3) << c.what;
    EXPECT_NEAR(q->height(), c.expected.height, 1e-3) << c.what;
}

// A point has the pivot subtracted, then is scaled, turned and moved to the position. In the last
// case x -50..50 and y -25..25 about the pivot double to -100..100 and -50..50, the quarter turn
// swaps them to x -50..50 and y -100..100, and adding 100 gives x 50..150, y 0..200. Test names
// may hold only letters, digits and underscores, so the index is used rather than the label with
// its spaces.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BoundsTable,
    ::testing::Values(BoundsCase{"plain", 10, 20, 0, 0, 1, 1, 0, {10, 20, 100, 50}},
                      BoundsCase{"pivot at centre", 10, 20, 50, 25, 1, 1, 0, {-40, -5, 100, 50}},
                      BoundsCase{"scaled", 0, 0, 0, 0, 2, 0.5f, 0, {0, 0, 200, 25}},
                      BoundsCase{"flipped", 0, 0, 0, 0, -1, 1, 0, {-100, 0, 100, 50}},
                      BoundsCase{"quarter turn clockwise", 0, 0, 0, 0, 1, 1, kPi / 2, {-50, 0, 50, 100}},
                      BoundsCase{"half turn about centre", 0, 0, 50, 25, 1, 1, kPi, {-50, -25, 100, 50}},
                      BoundsCase{"45 degrees",
                                 0,
                                 0,
                                 0,
                                 0,
                                 1,
                                 1,
                                 kPi / 4,
                                 {-50 * std::sqrt(0.5f), 0, 150 * std::sqrt(0.5f), 150 * std::sqrt(0.5f)}},
                      BoundsCase{
                          "scaled, pivoted and turned", 100, 100, 50, 25, 2, 2, kPi / 2, {50, 0, 100, 200}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Bounds, ContainerBoundsInAnyObjectsSpace) {
    auto root = std::make_shared<Sprite>();
    auto group = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(10, 10);
    auto b = std::make_shared<Quad>(10, 10);
    root->addChild(group);
    group->addChild(a);
    group->addChild(b);
    group->setPosition(100, 0);
    group->setScale(2);
    b->setPosition(30, 40);

    // In the group's space a covers 0..10 both ways and b covers 30..40 by 40..50, so the union is
    // 40 x 50; the scale of 2 makes it 80 x 100 in the root.
    const Rectangle inRoot = group->getBounds(root.get());
    EXPECT_FLOAT_EQ(inRoot.x, 100);
    EXPECT_FLOAT_EQ(inRoot.width, 80);
    EXPECT_FLOAT_EQ(inRoot.height, 100);

    // b's box seen from a sibling: both share the group's space.
    const Rectangle inA = b->getBounds(a.get());
    EXPECT_FLOAT_EQ(inA.x, 30);
    EXPECT_FLOAT_EQ(inA.y, 40);

    // And the group seen from inside b.
    const Rectangle inB = group->getBounds(b.get());
    // Here a's corner lies 30 left of and 40 above b's origin. The width stays 40, because the
    // group's own scale plays no part in a space inside it.
    EXPECT_FLOAT_EQ(inB.x, -30);
    EXPECT_FLOAT_EQ(inB.y, -40);
    EXPECT_FLOAT_EQ(inB.width, 40);

    // A container with no children yields a box of no size at its own position, not at the root's
    // origin.
    auto empty = std::make_shared<Sprite>();
    root->addChild(empty);
    empty->setPosition(7, 8);
    const Rectangle e = empty->getBounds(root.get());
    EXPECT_FLOAT_EQ(e.x, 7);
    EXPECT_FLOAT_EQ(e.y, 8);
    EXPECT_FLOAT_EQ(e.width, 0);
}

TEST(Bounds, SettingWidthAndHeightScales) {
    auto q = std::make_shared<Quad>(100, 50);
    q->setScale(3);
    q->setWidth(25);
    q->setHeight(100);
    // The new size replaces the earlier scale of 3 instead of multiplying it: 25 / 100 = 0.25 and
    // 100 / 50 = 2.
    EXPECT_NEAR(q->scaleX(), 0.25, 1e-6);
    EXPECT_NEAR(q->scaleY(), 2, 1e-6);
    EXPECT_NEAR(q->width(), 25, 1e-4);

    auto flipped = std::make_shared<Quad>(100, 50);
    flipped->setScaleX(-1);
    flipped->setWidth(200);
    // The mirror survives a new width: 200 / 100 gives 2, and the sign of the old scale is kept.
    EXPECT_FLOAT_EQ(flipped->scaleX(), -2);
}

TEST(HitTest, ThroughNestedTransforms) {
    auto root = std::make_shared<Sprite>();
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto target = std::make_shared<Quad>(20, 10);
    root->addChild(outer);
    outer->addChild(inner);
    inner->addChild(target);
    outer->setPosition(100, 100);
    outer->setRotation(kPi / 2);  // local x runs down, local y runs left
    inner->setScale(2);
    inner->setPosition(10, 0);  // 10 units down in root space

    // target covers inner-space (0..20, 0..10) -> outer-space (10..50, 0..20) -> root x 80..100, y 110..150.
    struct Probe {
        // The probes sit just inside or outside the edges of that box, so a wrong turn, scale or
        // order of transforms shows up.
        float x, y;
        bool hit;
    } probes[] = {{90, 130, true},  {81, 111, true},  {99, 149, true}, {101, 130, false},
                  {90, 105, false}, {90, 151, false}, {79, 130, false}};
    for (const auto& p : probes) {
        DisplayObject* hit = root->hitTest({p.x, p.y});
        // A miss only means that target was not returned; the probes do not demand null.
        EXPECT_EQ(hit == target.get(), p.hit) << p.x << "," << p.y;
    }

    // The topmost child wins; invisible and untouchable objects and their subtrees are skipped.
    auto cover = std::make_shared<Quad>(20, 10);
    inner->addChild(cover);
    EXPECT_EQ(root->hitTest({90, 130}), cover.get());
    cover->setVisible(false);
    EXPECT_EQ(root->hitTest({90, 130}), target.get());
    inner->setTouchable(false);
    EXPECT_EQ(root->hitTest({90, 130}), nullptr);
    inner->setTouchable(true);
    // A scale of zero squeezes the subtree to a point, and its matrix has no inverse to carry the
    // probe into inner's space.
    inner->setScale(0);
    EXPECT_EQ(root->hitTest({90, 130}), nullptr);
}

TEST(Transform, LocalAndGlobalPointsRoundTrip) {
    auto root = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    root->addChild(child);
    child->setPosition(50, 60);
    child->setPivot(5, 5);
    child->setScale(3);
    child->setRotation(0.7f);
    const Point local{12, -4};
    const Point global = child->localToGlobal(local);
    const Point back = child->globalToLocal(global);
    EXPECT_NEAR(back.x, local.x, 1e-3);
    EXPECT_NEAR(back.y, local.y, 1e-3);
    // Scale and rotation act about the pivot, so the pivot point itself lands exactly on the
    // object's position.
    const Point pivotGlobal = child->localToGlobal({5, 5});
    EXPECT_NEAR(pivotGlobal.x, 50, 1e-4);
    EXPECT_NEAR(pivotGlobal.y, 60, 1e-4);
}

}  // namespace
