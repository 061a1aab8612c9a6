/*
 * Checks which pairs of touching bodies end up in the contact lists, as collisions or as sensor
 * overlaps, and how long they stay there. Scenes are built from overlapping or resting shapes, the
 * space is stepped, and touches or contacts() reads what the step recorded. Lists change with a
 * step, not at the moment a body is moved or removed, so the tests step once after a change before
 * they read again. Filters decide beforehand whether a pair may meet at all.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// A static floor from (0, 200) to (400, 220) and a 20 x 20 box resting on it.
struct Resting {
    Space space;
    std::shared_ptr<Body> floor = makeBody(BodyType::Static, Shape::box(400, 20), {0, 200});
    // The bottom of the box is at 180 + 20 = 200, exactly the top of the floor, so the scene
    // starts at rest with no fall to wait for.
    std::shared_ptr<Body> box = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 180});

    Resting() {
        space.add(floor);
        space.add(box);
    }
};

TEST(Contacts, DynamicBodyRestingInsideAStaticSensorIsReportedEveryStepUntilItLeaves) {
    Resting scene;
    // The sensor covers (50, 120) to (150, 220) and so holds the whole box, which spans (100, 180)
    // to (120, 200).
    auto sensor = makeBody(BodyType::Static, Shape::box(100, 100).asSensor(), {50, 120});
    scene.space.add(sensor);
    for (int tick = 0; tick < 120; ++tick) {
        ASSERT_TRUE(scene.space.step(kTick, 2));
        ASSERT_TRUE(touches(*scene.box, *sensor, ContactKind::Sensor)) << "tick " << tick;
        ASSERT_TRUE(touches(*scene.box, *scene.floor, ContactKind::Collision)) << "tick " << tick;
        // The two entries are the sensor and the floor. Each tick runs two substeps that both see
        // the pairs, so without merging there would be four.
        ASSERT_EQ(scene.box->contacts().size(), 2u) << "each pair once, even over two substeps";
        ASSERT_TRUE(sensor->contacts().empty()) << "static bodies keep no list by default";
    }
    // At x = 300 the box is clear of the sensor, which ends at 150, but still on the floor, which
    // reaches to 400. Only one of the two pairs may end.
    scene.box->setPosition({300, 180});
    scene.space.step(kTick, 2);
    EXPECT_FALSE(touches(*scene.box, *sensor, ContactKind::Sensor));
    EXPECT_TRUE(touches(*scene.box, *scene.floor, ContactKind::Collision));
}

TEST(Contacts, StaticBodiesListTheirContactsWhenSwitchedOn) {
    Resting scene;
    scene.space.setStaticContactLists(true);
    auto sensor = makeBody(BodyType::Static, Shape::circle(40).asSensor(), {110, 190});
    scene.space.add(sensor);
    run(scene.space, 5);
    EXPECT_TRUE(touches(*scene.floor, *scene.box, ContactKind::Collision));
    EXPECT_TRUE(touches(*sensor, *scene.box, ContactKind::Sensor));
    EXPECT_FALSE(touches(*sensor, *scene.floor, ContactKind::Sensor)) << "two static bodies never meet";
    // The sensor circle reaches into the floor as well, yet the floor lists the box alone.
    EXPECT_EQ(scene.floor->contacts().size(), 1u);
}

TEST(Contacts, PairsOfNonDynamicBodiesAndOfSensorsAreRecorded) {
    Space space;
    space.setGravity({0, 0});
    auto wall = makeBody(BodyType::Static, Shape::box(20, 100), {200, 0});
    auto rocket = makeBody(BodyType::Kinematic, Shape::box(30, 10), {150, 40});
    auto other = makeBody(BodyType::Kinematic, Shape::circle(8), {160, 45});
    auto piece = makeBody(BodyType::Dynamic, Shape::box(6, 6).asSensor(), {185, 40});
    space.add(wall);
    space.add(rocket);
    space.add(other);
    space.add(piece);
    // At 600 a second, three ticks move both bodies by 30. The right edge of the rocket goes from
    // 180 to 210, past the wall's face at 200 and over the piece at 185 to 191. The circle keeps
    // its place inside the rocket.
    rocket->setVelocity({600, 0});
    other->setVelocity({600, 0});
    run(space, 3);
    EXPECT_TRUE(touches(*rocket, *wall, ContactKind::Collision)) << "kinematic against static";
    EXPECT_TRUE(touches(*rocket, *other, ContactKind::Collision)) << "kinematic against kinematic";
    EXPECT_TRUE(touches(*other, *rocket, ContactKind::Collision));
    EXPECT_TRUE(touches(*piece, *rocket, ContactKind::Sensor)) << "a sensor piece against a kinematic body";
    EXPECT_TRUE(touches(*rocket, *piece, ContactKind::Sensor));
}

TEST(Contacts, FiltersKeepApartWhatTheyMust) {
    struct Case {
        const char* name;
        Filter box;
        Filter floor;
        bool collide;
    };
    Filter groupTwo;
    groupTwo.collisionGroup = 2;
    Filter ignoresTwo;
    // All bits are set except the one for group 2, so 2 & ~2 is zero and the pair is refused. One
    // side's refusal is enough, which is why the cases try it both ways round.
    ignoresTwo.collisionMask = ~2u;
    Filter sensorOnly;  // no sensor contact, collisions as usual
    sensorOnly.sensorMask = 0;
    // Two shapes with the same family number never collide, whatever their groups and masks.
    // Different numbers, or a number on one side only, leave the decision to the masks.
    Filter familyOne;
    familyOne.family = 1;
    Filter familyTwo;
    familyTwo.family = 2;
    const Case cases[] = {
        {"defaults", Filter{}, Filter{}, true},
        {"mask of the floor leaves out the box's group", groupTwo, ignoresTwo, false},
        {"the same the other way round", ignoresTwo, groupTwo, false},
        {"groups 1 and 2 under full masks", groupTwo, Filter{}, true},
        {"a sensor mask does not stop collisions", sensorOnly, sensorOnly, true},
        {"two shapes of one family", familyOne, familyOne, false},
        {"shapes of two families", familyOne, familyTwo, true},
        {"a family and no family", familyOne, Filter{}, true},
    };
    for (const Case& c : cases) {
        Space space;
        auto floor = makeBody(BodyType::Static, Shape::box(400, 20).with(c.floor), {0, 200});
        auto box = makeBody(BodyType::Dynamic, Shape::box(20, 20).with(c.box), {100, 150});
        space.add(floor);
        space.add(box);
        run(space, 60, 2);
        EXPECT_EQ(touches(*box, *floor, ContactKind::Collision), c.collide) << c.name;
        if (c.collide) {
            EXPECT_NEAR(box->bounds().bottom, 200.0, 1.0) << c.name;
        } else {
            // The underside of the floor is at 220, so a top edge below that means the box has
            // passed right through and is not just sunk into it.
            EXPECT_GT(box->bounds().top, 220.0) << c.name << ": falls through";
            EXPECT_TRUE(box->contacts().empty()) << c.name;
        }
        // Whatever its filter, a shape is found where it lies.
        const auto found = space.bodiesAt(box->centreOfMass());
        // The point query must ignore the filters, so even a box that fell through the floor is
        // found at its own centre.
        EXPECT_NE(std::find(found.begin(), found.end(), box), found.end()) << c.name;
    }
}

TEST(Contacts, SensorFilterActsApartFromTheCollisionFilter) {
    struct Case {
        const char* name;
        Filter sensorFilter;
        Filter boxFilter;
        bool sensed;
    };
    Filter noCollisions;  // collides with nothing, still senses
    noCollisions.collisionMask = 0;
    Filter sensorGroupFour;
    sensorGroupFour.sensorGroup = 4;
    // Group and mask share the single bit 4, so this filter meets only sensor groups that contain
    // that bit. The default filter does not, as the third case shows.
    sensorGroupFour.sensorMask = 4;
    Filter family;
    family.family = 3;
    const Case cases[] = {
        {"defaults", Filter{}, Filter{}, true},
        {"a box that collides with nothing is still sensed", Filter{}, noCollisions, true},
        {"sensor groups that do not meet", sensorGroupFour, Filter{}, false},
        {"sensor groups that meet", sensorGroupFour, sensorGroupFour, true},
        {"a sensor and a box of one family", family, family, false},
    };
    for (const Case& c : cases) {
        Resting scene;
        auto blast =
            makeBody(BodyType::Static, Shape::circle(60).asSensor().with(c.sensorFilter), {110, 190});
        scene.space.add(blast);
        Shape boxShape = Shape::box(20, 20);
        // The scene builds its box with a default filter, so the shape is replaced by an equal one
        // that carries the filter of the case.
        scene.box->replaceShapes({boxShape.with(c.boxFilter)});
        // The floor has the default filter. Only the box that collides with nothing falls, and it
        // must still be sensed while it does.
        const bool floorHolds = c.boxFilter.collidesWith(Filter{});
        for (int tick = 0; tick < 10; ++tick) {  // short enough for a falling box to stay inside
            scene.space.step(kTick, 2);
            ASSERT_EQ(touches(*scene.box, *blast, ContactKind::Sensor), c.sensed)
                << c.name << " tick " << tick;
        }
        EXPECT_EQ(touches(*scene.box, *scene.floor, ContactKind::Collision), floorHolds) << c.name;
    }
}

TEST(Contacts, ListsStayReadableWhileReactionsRemoveBodies) {
    Resting scene;
    // This box spans y from 160 to 180 and so stands right on top of the first one, which then has
    // both the floor and this box in its list.
    auto second = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 160});
    scene.space.add(second);
    run(scene.space, 30);
    ASSERT_TRUE(touches(*scene.box, *second, ContactKind::Collision));
    ASSERT_TRUE(touches(*second, *scene.box, ContactKind::Collision));
    // A scan that removes every body it meets, then drops its own handles.
    for (const auto& body : scene.space.bodies()) {
        // The loop walks a contact list while its body and the listed bodies are taken out of the
        // space. Removal must leave the list alone until the next step, or the iteration would
        // break.
        for (const Contact& contact : body->contacts()) {
            scene.space.remove(contact.other);
            // With two contacts in a list this runs twice for the same body, so remove has to
            // accept a body that is no longer in the space.
            scene.space.remove(body);
            EXPECT_NE(contact.other, nullptr);
            EXPECT_TRUE(contact.other->position().isFinite());
        }
    }
    EXPECT_TRUE(scene.space.bodies().empty());
    std::weak_ptr<Body> gone = second;
    // After this the test has no handle of its own, and the body lives on only through the contact
    // entries that name it.
    second.reset();
    EXPECT_FALSE(gone.expired()) << "lists hold it until the next step";
    // The step has to clear the lists of removed bodies too. Otherwise the entry in the box's list
    // would keep the second body alive for as long as the box exists.
    scene.space.step(kTick);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(scene.box->contacts().empty());
}

}  // namespace

// Lists that stay as they were while their pairs stay must still follow every change of a pair: one that
// ends at the head or the tail of a list, one that comes back, one whose kind changes.
TEST(Contacts, ListsFollowEveryPairThatEndsComesBackOrChangesKind) {
    struct Case {
        const char* name;
        // Applied between two steps, to the overlaps themselves and never to the box, so the box's
        // list has to notice a change made on the other side of the pair.
        std::function<void(Body& first, Body& second)> change;
        // Whether the box then touches the first and the second overlap, and as what.
        bool first, second;
        ContactKind firstKind;
    };
    const std::vector<Case> cases = {
        {"the first leaves",
         [](Body& first, Body&) {
             first.setPosition({500, 500});
         },
         false, true, ContactKind::Sensor},
        {"the second leaves",
         [](Body&, Body& second) {
             second.setPosition({500, 500});
         },
         true, false, ContactKind::Sensor},
        {"the first turns solid", [](Body& first, Body&) { first.replaceShapes({Shape::box(40, 40)}); }, true,
         true, ContactKind::Collision},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Space space;
        space.setGravity({0, 0});
        // The box spans 100 to 120 on both axes and lies inside both sensors, 90 to 130 and 95 to
        // 135. Without gravity it stays there, so only the change can end a pair.
        auto box = makeBody(BodyType::Dynamic, Shape::box(20, 20), {100, 100});
        auto first = makeBody(BodyType::Static, Shape::box(40, 40).asSensor(), {90, 90});
        auto second = makeBody(BodyType::Static, Shape::box(40, 40).asSensor(), {95, 95});
        space.add(box);
        space.add(first);
        space.add(second);
        run(space, 3);
        ASSERT_EQ(box->contacts().size(), 2u);
        c.change(*first, *second);
        run(space, 1);
        EXPECT_EQ(touches(*box, *first, c.firstKind), c.first);
        EXPECT_EQ(touches(*box, *second, ContactKind::Sensor), c.second);
        // Each bool counts as 0 or 1, so a case where one overlap ends expects 0 + 1 = 1 entry.
        // This catches stale or doubled entries that the lookups above would miss.
        EXPECT_EQ(box->contacts().size(), std::size_t{c.first} + std::size_t{c.second});
        EXPECT_FALSE(touches(*box, *first, ContactKind::Sensor) && c.firstKind == ContactKind::Collision)
            << "a pair that turned solid is no longer listed as a sensor overlap";
        // Back where it was, a pair that ended is listed again.
        first->setPosition({90, 90});
        second->setPosition({95, 95});
        run(space, 1);
        // The kind is still that of the case: moving the first body back does not undo its new
        // solid shape, so there the pair stays a collision.
        EXPECT_TRUE(touches(*box, *first, c.firstKind));
        EXPECT_TRUE(touches(*box, *second, ContactKind::Sensor));
        EXPECT_EQ(box->contacts().size(), 2u);
    }
}
