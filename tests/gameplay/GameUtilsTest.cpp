/*
 * Checks the geometry and display-list helpers on real display objects, without a game fixture.
 * Each test builds its own small objects and compares the results with values worked out by hand,
 * within a tolerance where rotation brings in rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "utils/GameUtils.h"

namespace display = platform::display;

namespace {

// With y pointing down, a positive quarter turn takes (10, 0) to (0, 10). In the second call the
// offset from the centre is (0, 5), which a half turn makes (0, -5), giving (5, -5).
TEST(GameUtils, PointsTurnClockwiseOnScreenAboutTheirCentre) {
    display::Point start{10, 0};
    auto p = GameUtils::getNewPointAfterRotation(start, {0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);
    EXPECT_FLOAT_EQ(start.x, 10);  // the start point is left as it was
    auto q = GameUtils::getNewPointAfterRotation({5, 5}, {5, 0}, std::numbers::pi);
    EXPECT_NEAR(q.x, 5, 1e-5);
    EXPECT_NEAR(q.y, -5, 1e-5);
}

TEST(GameUtils, TheUnrotatedSizeIsWorkedBackFromTheBounds) {
    auto quad = std::make_shared<display::Quad>(100, 50);
    quad->setRotation(static_cast<float>(GameUtils::getRadiansByDegree(30)));
    // The bounds of the turned quad: 100 cos 30 + 50 sin 30 = 86.6 + 25 = 111.6 wide, and 100 sin
    // 30 + 50 cos 30 = 50 + 43.3 = 93.3 high.
    EXPECT_NEAR(quad->width(), 111.6, 0.1);
    EXPECT_NEAR(quad->height(), 93.3, 0.1);
    EXPECT_NEAR(GameUtils::getWidthAfterRot(*quad), 100, 0.01);
    EXPECT_NEAR(GameUtils::getHeightAfterRot(*quad), 50, 0.01);
}

TEST(GameUtils, AtOddMultiplesOfFortyFiveDegreesTheSizeStaysFiniteAndExactForSquares) {
    // At these angles sine and cosine are equal in size, so both bounds depend only on width plus
    // height and the two sides cannot be told apart. A square is still known from its sum; for the
    // oblong only a finite result is asked. 45.0001 covers the near miss, where a divisor would be
    // tiny but not zero.
    for (double degrees : {45.0, -45.0, 135.0, -135.0, 45.0001}) {
        SCOPED_TRACE(degrees);
        auto square = std::make_shared<display::Quad>(64, 64);
        square->setRotation(static_cast<float>(GameUtils::getRadiansByDegree(degrees)));
        const double w = GameUtils::getWidthAfterRot(*square), h = GameUtils::getHeightAfterRot(*square);
        EXPECT_TRUE(std::isfinite(w));
        EXPECT_TRUE(std::isfinite(h));
        EXPECT_NEAR(w, 64, 0.05);
        EXPECT_NEAR(h, 64, 0.05);
        auto oblong = std::make_shared<display::Quad>(100, 50);
        oblong->setRotation(square->rotation());
        EXPECT_TRUE(std::isfinite(GameUtils::getWidthAfterRot(*oblong)));
        EXPECT_TRUE(std::isfinite(GameUtils::getHeightAfterRot(*oblong)));
    }
    EXPECT_TRUE(std::isfinite(GameUtils::widthAfterRot(10, 10, std::nan(""))));
}

TEST(GameUtils, RoundPointRoundsHalvesUpInPlace) {
    display::Point p{2.5f, -2.5f};
    display::Point& same = GameUtils::roundPoint(p);
    EXPECT_EQ(&same, &p);
    EXPECT_FLOAT_EQ(p.x, 3);
    // Halves go towards positive infinity, so -2.5 becomes -2, where std::round would give -3.
    EXPECT_FLOAT_EQ(p.y, -2);
}

TEST(GameUtils, DisplayOrderAmongSiblings) {
    auto parent = std::make_shared<display::Sprite>();
    auto a = std::make_shared<display::Quad>(1, 1), b = std::make_shared<display::Quad>(1, 1),
         c = std::make_shared<display::Quad>(1, 1);
    parent->addChild(a);
    GameUtils::bringToBack(a.get());  // the only child stays where it is
    EXPECT_EQ(parent->getChildIndex(a.get()), 0);
    parent->addChild(b);
    parent->addChild(c);
    // The order goes from a, b, c to b, c, a, and then to b, a, c after the default bringToBack.
    GameUtils::bringToFront(a.get());
    EXPECT_EQ(parent->getChildIndex(a.get()), 2);
    GameUtils::bringToBack(a.get());  // the default index is 1, above the first child
    EXPECT_EQ(parent->getChildIndex(a.get()), 1);
    // An index past the end is held to the last place, which is 2 among three children.
    GameUtils::bringToBack(a.get(), 9);
    EXPECT_EQ(parent->getChildIndex(a.get()), 2);
    auto orphan = std::make_shared<display::Quad>(1, 1);
    // Neither an object without a parent nor a null pointer has siblings to reorder; both calls
    // just have to return.
    GameUtils::bringToFront(orphan.get());
    GameUtils::bringToFront(nullptr);
}

TEST(GameUtils, TheParentSearchStartsAtTheObjectAndNeverGivesTheStage) {
    auto stage = std::make_shared<display::Stage>();
    auto sprite = std::make_shared<display::Sprite>();
    auto quad = std::make_shared<display::Quad>(1, 1);
    stage->addChild(sprite);
    sprite->addChild(quad);
    EXPECT_EQ(GameUtils::getParentObjectByClass<display::Quad>(quad.get()), quad.get());
    EXPECT_EQ(GameUtils::getParentObjectByClass<display::Sprite>(quad.get()), sprite.get());
    // The stage is an ancestor of the quad and of the requested class, yet the search ends with
    // null there.
    EXPECT_EQ(GameUtils::getParentObjectByClass<display::Stage>(quad.get()), nullptr);
    EXPECT_EQ(GameUtils::getParentObjectByClass<display::Sprite>(stage.get()), nullptr);
}

}  // namespace
