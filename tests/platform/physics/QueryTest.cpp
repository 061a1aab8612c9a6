/*
 * Asks a motionless scene which bodies lie at a point or within a circle, and compares the answers
 * with distances worked out by hand. The bodies overlap in part, so one query can find several,
 * and a far body shows up any answer that is too wide. Later cases alter the scene between queries
 * without stepping, since answers must follow the current state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// A box, a ball, a static sensor and a far body; no gravity, nothing moves.
struct Scene {
    Space space;
    std::shared_ptr<Body> box = makeBody(BodyType::Dynamic, Shape::box(40, 40), {0, 0});
    std::shared_ptr<Body> ball = makeBody(BodyType::Kinematic, Shape::circle(10), {100, 20});
    // Reaches 50 units from (20, 20), so it encloses the whole box and ends at x 70, short of the
    // ball, which starts at x 90.
    std::shared_ptr<Body> sensor = makeBody(BodyType::Static, Shape::circle(50).asSensor(), {20, 20});
    std::shared_ptr<Body> far = makeBody(BodyType::Static, Shape::box(10, 10), {500, 500});

    Scene() {
        space.setGravity({0, 0});
        for (const auto& body : {box, ball, sensor, far}) {
            space.add(body);
        }
    }

    // Compares handles, so it looks for this very body and not an equal one.
    static bool has(const std::vector<std::shared_ptr<Body>>& found, const std::shared_ptr<Body>& body) {
        return std::find(found.begin(), found.end(), body) != found.end();
    }
};

TEST(Queries, BodiesUnderAPointIncludeSensorsAndNothingOutside) {
    Scene scene;
    struct Case {
        const char* name;
        Vec2 point;
        bool box, ball, sensor;
    };
    // The point (60, 20) is 40 from the sensor's centre, but past the box's edge at x 40. The
    // point (105, 25) is about 7.1 from the ball's centre, within its radius of 10.
    const Case cases[] = {
        {"inside box and sensor", {20, 20}, true, false, true},
        {"inside the sensor only", {60, 20}, false, false, true},
        {"inside the ball only", {105, 25}, false, true, false},
        {"empty space", {300, 300}, false, false, false},
    };
    for (const Case& c : cases) {
        const auto found = scene.space.bodiesAt(c.point);
        EXPECT_EQ(Scene::has(found, scene.box), c.box) << c.name;
        EXPECT_EQ(Scene::has(found, scene.ball), c.ball) << c.name;
        EXPECT_EQ(Scene::has(found, scene.sensor), c.sensor) << c.name;
        EXPECT_FALSE(Scene::has(found, scene.far)) << c.name;
        // The flags add up as 0 or 1, so the first case expects 2. This also catches duplicates,
        // which a search for each body would miss.
        EXPECT_EQ(found.size(), static_cast<std::size_t>(c.box + c.ball + c.sensor)) << c.name;
    }
}

TEST(Queries, BodiesWithinACircleIncludeSensorsAndNothingOutside) {
    Scene scene;
    struct Case {
        const char* name;
        Vec2 point;
        double radius;
        bool box, ball, sensor;
    };
    // The ball's rim is at x 110, 15 from the point at 125: radius 16 reaches it and 14 does not.
    // The sensor's edge at y 70 is likewise 15 from y 85.
    const Case cases[] = {
        {"reaches the ball's rim from the right", {125, 20}, 16, false, true, false},
        {"just short of the ball", {125, 20}, 14, false, false, false},
        {"reaches the sensor's edge", {20, 85}, 16, false, false, true},
        {"between box and ball", {65, 20}, 15, false, false, true},
        {"wide enough for all three", {60, 20}, 40, true, true, true},
    };
    for (const Case& c : cases) {
        const auto found = scene.space.bodiesNear(c.point, c.radius);
        EXPECT_EQ(Scene::has(found, scene.box), c.box) << c.name;
        EXPECT_EQ(Scene::has(found, scene.ball), c.ball) << c.name;
        EXPECT_EQ(Scene::has(found, scene.sensor), c.sensor) << c.name;
        EXPECT_FALSE(Scene::has(found, scene.far)) << c.name;
    }
}

TEST(Queries, ABodyWithSeveralShapesIsFoundOnceAndBodiesOutOfTheSpaceNever) {
    Scene scene;
    // The added circle is centred on the queried point, which the box's first shape covers too, so
    // two shapes match for one body.
    scene.box->addShape(Shape::circle(15, {20, 20}));
    const auto found = scene.space.bodiesAt({20, 20});
    EXPECT_EQ(std::count(found.begin(), found.end(), scene.box), 1);
    // The scene still holds the body, so only its leaving the space can take it out of the
    // answers.
    scene.space.remove(scene.box);
    EXPECT_FALSE(Scene::has(scene.space.bodiesAt({20, 20}), scene.box));
    EXPECT_FALSE(Scene::has(scene.space.bodiesNear({20, 20}, 100), scene.box));
}

TEST(Queries, AMovedBodyIsFoundAtItsNewPlaceBeforeAnyStep) {
    Scene scene;
    // Covers a static and a kinematic body. The static box now spans 200 to 210 on both axes, so
    // (205, 205) is its middle.
    scene.far->setPosition({200, 200});
    scene.ball->setPosition({300, 300});
    EXPECT_TRUE(Scene::has(scene.space.bodiesAt({205, 205}), scene.far));
    EXPECT_TRUE(Scene::has(scene.space.bodiesAt({300, 300}), scene.ball));
    EXPECT_FALSE(Scene::has(scene.space.bodiesAt({100, 20}), scene.ball));
}

TEST(Queries, BadQueriesFindNothingWithALogLine) {
    Scene scene;
    LogCapture log;
    // A coordinate that is not a number, a negative radius and an infinite one each give an empty
    // answer and one log line.
    EXPECT_TRUE(scene.space.bodiesAt({std::numeric_limits<double>::quiet_NaN(), 0}).empty());
    EXPECT_TRUE(scene.space.bodiesNear({20, 20}, -1).empty());
    EXPECT_TRUE(scene.space.bodiesNear({20, 20}, std::numeric_limits<double>::infinity()).empty());
    EXPECT_EQ(log.lines().size(), 3u);
}

}  // namespace
