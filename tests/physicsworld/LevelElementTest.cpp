// The level element base and the behaviour adapter base.
#include "physicsworld/PhysicsWorldFixture.h"
#include "platform/physics/AngleJoint.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/WeldJoint.h"
#include "view/levelElements/settings/AdapterRegistry.h"

namespace physics_test {
namespace {

using physics::BodyType;
using physics::Vec2;

class LevelElementTest : public PhysicsWorldFixture {};

// A frame number and the picture are kept apart: the element remembers what it was asked for,
// while the picture moves just to frames it has.
TEST_F(LevelElementTest, FramesAndTheForceFrameStayWithinThePicture) {
    auto r = record("rect", BodyType::Static, 100, 100, 20, 20);
    auto e = std::make_shared<TestElement>(r, 20, 20, false, 3);
    field->addObjectToWorld(e);
    EXPECT_EQ(e->frameEnd(), 3);
    e->setFrame(2);
    EXPECT_EQ(e->content()->currentFrame(), 2);
    // Three frames are numbered 0 to 2, so 7 is out of range: frame() reads back 7 while the
    // picture stays on 2.
    e->setFrame(7);
    EXPECT_EQ(e->frame(), 7);
    EXPECT_EQ(e->content()->currentFrame(), 2);
    // The force picks its own frame, 1 for on and 0 for off, whatever frame was showing before.
    e->setIncludeForce(true);
    EXPECT_EQ(e->content()->currentFrame(), 1);
    e->setIncludeForce(false);
    EXPECT_EQ(e->content()->currentFrame(), 0);

    // With no frame 1 to show, the force flag is still set and the picture stays on 0.
    auto single = add(record("rect", BodyType::Static, 200, 100, 20, 20));
    single->setFrame(0);
    single->setIncludeForce(true);
    EXPECT_TRUE(single->includeForce());
    EXPECT_EQ(single->content()->currentFrame(), 0);
    auto bare = add(record("rect", BodyType::Static, 300, 100, 0, 0));
    EXPECT_EQ(bare->frameEnd(), 0);
}

TEST_F(LevelElementTest, DestroyTwiceDestroysTheAdapterOnceAndTheElementLeavesTheBus) {
    auto e = add(record("rect", BodyType::Dynamic, 100, 100, 20, 20), true);
    auto adapter = e->counting;
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->inits, 1);
    EXPECT_EQ(adapter->phWorldModel(), model);
    // Switched on first, so that the false read after destroy() comes from the destroying and not
    // from a default.
    e->setIncludeForce(true);
    e->destroy(true);
    EXPECT_TRUE(adapter->isDestroyed());
    EXPECT_FALSE(e->includeForce());
    EXPECT_TRUE(e->isDead());
    e->destroy(true);
    tick();
    EXPECT_TRUE(world->space()->bodies().empty());
}

// The element is marked here, not destroyed; the adapter finds the mark on its next tick and ends
// itself.
TEST_F(LevelElementTest, AnAdapterGoesAtTheFirstTickAfterItsElementWasCleared) {
    auto e = add(record("rect", BodyType::Dynamic, 100, 100, 20, 20), true);
    auto adapter = e->counting;
    // An ordinary tick leaves the adapter alive, which ties its end to the mark set below.
    tick();
    EXPECT_FALSE(adapter->isDestroyed());
    e->setClearedByChangeLevel(true);
    tick();
    EXPECT_TRUE(adapter->isDestroyed());
}

TEST_F(LevelElementTest, ACompositeFilesEachJointWithEveryPartByKind) {
    auto a = physics::Body::create(BodyType::Dynamic);
    auto b = physics::Body::create(BodyType::Dynamic);
    a->addShape(physics::Shape::box(10, 10));
    b->addShape(physics::Shape::box(10, 10));
    auto composite =
        std::make_shared<TestElement>(record("composite", BodyType::Static, 0, 0, 0, 0), 0, 0, false);
    auto part = std::make_shared<TestElement>(record("rect", BodyType::Dynamic, 0, 0, 10, 10), 10, 10, false);
    composite->add(part);
    // Neither a nor b belongs to the part, so the filing goes by the kind of joint and not by
    // whose bodies it links.
    composite->addConstraintToCompositeChildren(physics::PivotJoint::create(a, b, {}, {}));
    composite->addConstraintToCompositeChildren(physics::WeldJoint::create(a, b, {}, {}));
    composite->addConstraintToCompositeChildren(physics::DistanceJoint::create(a, b, {}, {}, 0, 10));
    EXPECT_EQ(part->arrPivotJoints().size(), 1u);
    EXPECT_EQ(part->arrWeldJoints().size(), 1u);
    EXPECT_EQ(part->arrDistanceJoints().size(), 1u);
    EXPECT_TRUE(part->arrAngleJoinsWithRatio().empty());
    // An element that is no composite files nothing.
    auto plain = std::make_shared<TestElement>(record("rect", BodyType::Static, 0, 0, 10, 10), 10, 10, false);
    auto child =
        std::make_shared<TestElement>(record("rect", BodyType::Dynamic, 0, 0, 10, 10), 10, 10, false);
    // The class and the add() call are the same as above; what differs is the record, "rect"
    // instead of "composite".
    plain->add(child);
    plain->addConstraintToCompositeChildren(physics::PivotJoint::create(a, b, {}, {}));
    EXPECT_TRUE(child->arrPivotJoints().empty());
}

}  // namespace
TEST_F(LevelElementTest, AnAdapterNamedButNotRegisteredLeavesTheElementWithoutBehaviour) {
    auto e = add(record("rect", BodyType::Dynamic, 100, 100, 20, 20));
    EXPECT_EQ(AdapterRegistry::make("AdapterNobodyBuilt", e), nullptr);
    // Asked again, since a first miss must not change the answer for the same name.
    EXPECT_EQ(AdapterRegistry::make("AdapterNobodyBuilt", e), nullptr);

    AdapterRegistry::add("AdapterCountingForTest", [](const std::shared_ptr<LevelElement>& el) {
        return AdapterLevelElement::make<CountingAdapter>(el);
    });
    auto adapter = AdapterRegistry::make("AdapterCountingForTest", e);
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(dynamic_cast<CountingAdapter*>(adapter.get()), nullptr);
    // A registered name is not enough: without an element there is no adapter.
    EXPECT_EQ(AdapterRegistry::make("AdapterCountingForTest", nullptr), nullptr);
    // The adapter was never set on e, so the test ends it itself.
    adapter->destroy();
}

}  // namespace physics_test
