/*
 * Fires bodies that cover more than their own size in one tick and checks that solid obstacles
 * still stop them, while sensors, filtered shapes and a floor they slide along don't. Boxes extend
 * right and down from their position, so a 32 wide block at x 400 has its near face at 400, and a
 * shell coming from the left has passed into it once its x reaches 400.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// The game steps its space with this many substeps per tick.
constexpr int kGameSubsteps = 2;

TEST(Tunnelling, SmallShellWithImpulse75000DoesNotPassAThirtyTwoUnitStaticBlock) {
    struct Case {
        const char* name;
        double radius;
        Material material;
        int substeps;
    };
    const Case cases[] = {
        {"steel shell r6", 6, Material::steel(), kGameSubsteps},
        {"steel shell r10", 10, Material::steel(), kGameSubsteps},
        {"wooden shell r8 (about 340000 units/s)", 8, Material::wood(), kGameSubsteps},
        {"default shell r15", 15, Material{}, kGameSubsteps},
        {"steel shell r6, one substep", 6, Material::steel(), 1},
    };
    for (const Case& c : cases) {
        Space space;
        auto block = makeBody(BodyType::Static, Shape::box(32, 400), {400, 0});
        Shape shellShape = Shape::circle(c.radius);
        auto shell = makeBody(BodyType::Dynamic, shellShape.with(c.material), {100, 200});
        space.add(block);
        space.add(shell);
        ASSERT_TRUE(shell->applyImpulse({75000, 0}));
        // Guards the test itself: a shell of radius 6 must travel over 32 + 12 = 44 units a tick,
        // more than 2640 a second, or it would meet the block without any special handling.
        ASSERT_GT(shell->velocity().x * kTick, 32.0 + 2 * c.radius) << c.name << ": fast enough to skip it";
        bool hit = false;
        for (int tick = 0; tick < 60; ++tick) {
            space.step(kTick, c.substeps);
            // Checked after every tick, so a shell that went through and came back can't pass
            // unnoticed.
            ASSERT_LT(shell->position().x, 400.0) << c.name << " tick " << tick;
            // The contact may last for only one tick before the shell bounces off, so a hit is
            // remembered once seen.
            hit = hit || touches(*shell, *block, ContactKind::Collision);
        }
        EXPECT_TRUE(hit) << c.name << ": the hit is reported";
        // A rebound has negative x velocity and passes too; only a shell still flying on fast
        // fails.
        EXPECT_LT(shell->velocity().x, 1000.0) << c.name << ": stopped or thrown back";
    }
}

TEST(Tunnelling, OnlySolidShapesThatCollideStopAFastBody) {
    struct Case {
        const char* name;
        bool sensor;
        bool filteredOut;
        bool stops;
    };
    const Case cases[] = {
        {"solid block", false, false, true},
        {"sensor block", true, false, false},
        {"block the shell's filter leaves out", false, true, false},
    };
    for (const Case& c : cases) {
        Space space;
        // Without gravity the shell stays at y 200, level with the middle of the block, for the
        // whole flight.
        space.setGravity({0, 0});
        Filter ghost;
        ghost.collisionGroup = 2;
        ghost.collisionMask = 2;
        Shape blockShape = Shape::box(32, 400).asSensor(c.sensor);
        if (c.filteredOut) {
            blockShape.with(ghost);
        }
        auto block = makeBody(BodyType::Static, blockShape, {400, 0});
        auto shell = makeBody(BodyType::Dynamic, Shape::circle(6).with(Material::steel()), {100, 200});
        space.add(block);
        space.add(shell);
        shell->applyImpulse({75000, 0});
        run(space, 10, kGameSubsteps);
        // At over 80000 units a second, ten ticks carry an unstopped shell more than 13000 units,
        // far beyond the block, so its side of x 400 tells clearly whether it was stopped.
        EXPECT_EQ(shell->position().x < 400.0, c.stops) << c.name;
        if (c.sensor) {
            EXPECT_GT(shell->velocity().x, 80000.0) << "a sensor does not slow it";
        }
    }
}

TEST(Tunnelling, AFastBodySlidingAlongAFloorKeepsItsSpeed) {
    Space space;
    Material slick = Material::ice();
    slick.dynamicFriction = 0.0;
    slick.staticFriction = 0.0;
    Shape floorShape = Shape::box(100000, 20);
    auto floor = makeBody(BodyType::Static, floorShape.with(slick), {-1000, 200});
    Shape boxShape = Shape::box(20, 20);
    auto box = makeBody(BodyType::Dynamic, boxShape.with(slick), {0, 180});
    space.add(floor);
    space.add(box);
    // Lets the box settle on the floor first; its bottom edge starts at 180 + 20 = 200, exactly
    // the floor's top.
    run(space, 20, kGameSubsteps);
    box->setVelocity({6000, 0});
    run(space, 30, kGameSubsteps);
    EXPECT_NEAR(box->velocity().x, 6000.0, 1.0);
    // Thirty ticks at 6000 a second make 3000 units, 100 a tick or five box widths. Being stopped
    // by the floor it already touches for even one tick would exceed the margin of 10.
    EXPECT_NEAR(box->position().x, 3000.0, 10.0);
    EXPECT_NEAR(box->bounds().bottom, 200.0, 1.0);
}

}  // namespace
