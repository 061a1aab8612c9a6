// Bodies of each form, pictures on their bodies, removal, touches and a settling scene.
#include <algorithm>

#include "model/GameEvents.h"
#include "physicsworld/PhysicsWorldFixture.h"
#include "platform/display/TouchEvent.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PivotJoint.h"

namespace physics_test {
namespace {

using physics::BodyType;
using physics::Vec2;

class PhysicsWorldTest : public PhysicsWorldFixture {};

void expectNear(Vec2 actual, Vec2 expected, double tol = 1e-3) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Where a body of each form lands for a layout record, turned and scaled.
TEST_F(PhysicsWorldTest, BodiesOfEachFormLandWhereTheirRecordPlacesThem) {
    struct Case {
        std::string form;
        BodyType type;
        bool correct, align;
        double rotationDeg;
        Vec2 centre;  // the centre of the body's box, space coordinates
    };
    const std::vector<Case> cases = {
        {"rect", BodyType::Dynamic, true, true, 0, {132, 386}},
        {"rect", BodyType::Dynamic, true, true, 90, {84, 402}},
        {"rect", BodyType::Static, false, false, 0, {132, 386}},  // corner on the layout point
        {"circle", BodyType::Dynamic, true, false, 0, {132, 402}},
        {"circle", BodyType::Static, true, true, 90, {68, 402}},  // turned about the layout corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form + " at " + std::to_string(c.rotationDeg));
        const double w = 64, h = c.form == "circle" ? 64 : 32;
        auto r = record(c.form, c.type, 100, 200, w, h);
        r->setCorrectPos(c.correct);
        r->setAlignNeed(c.align);
        r->setRotationCreated(c.rotationDeg * kPi / 180);
        auto e = add(r);
        ASSERT_EQ(e->arrBodies().size(), 1u);
        const auto b = e->arrBodies().front()->bounds();
        expectNear({(b.left + b.right) / 2, (b.top + b.bottom) / 2}, c.centre, 0.01);
        EXPECT_EQ(model->graphicOf(e->arrBodies().front()), e);
        EXPECT_FLOAT_EQ(e->rotation(), static_cast<float>(c.rotationDeg * kPi / 180));
    }
}

TEST_F(PhysicsWorldTest, ATriangleTurnsByWholeDegreesAndARunTimeElementStaysUnturned) {
    auto r = record("triangle", BodyType::Static, 100, 200, 60, 60);
    r->setRotationCreated(44.6 * kPi / 180);
    auto e = add(r);
    ASSERT_EQ(e->arrBodies().size(), 1u);
    EXPECT_NEAR(e->arrBodies().front()->angle(), kPi / 4, 1e-9);
    EXPECT_NEAR(e->rotation(), kPi / 4, 1e-6);
    auto plain = add(record("rect", BodyType::Dynamic, 300, 200, 40, 40));
    EXPECT_EQ(plain->arrBodies().front()->angle(), 0);
    EXPECT_EQ(plain->rotation(), 0);
}

// A moving body's picture covers the body while it falls, turns and tumbles, scaled or not.
TEST_F(PhysicsWorldTest, EachPictureStaysOnItsBodyWhileItMovesAndTurns) {
    floor();
    std::vector<std::shared_ptr<TestElement>> elements;
    for (const std::string form : {"rect", "circle", "triangle"}) {
        const double x = 100 + 200 * static_cast<double>(elements.size());
        auto r = record(form, BodyType::Dynamic, x, 500, 60, form == "rect" ? 30 : 60);
        r->setCorrectPos(true);
        r->setAlignNeed(true);
        r->setRotationCreated(0.5);
        elements.push_back(add(r));
    }
    auto spinner = elements.front()->arrBodies().front();
    spinner->setAngularVelocity(3);
    for (int t = 0; t < 90; ++t) {
        tick();
        for (const auto& e : elements) {
            const auto body = e->arrBodies().front();
            const auto pb = pictureBox(e);
            const auto bb = body->bounds();
            const double tol = e->elementModel()->form() == "triangle" ? 12 : 1.5;
            ASSERT_NEAR(pb.x + pb.width / 2, (bb.left + bb.right) / 2, tol)
                << e->elementModel()->form() << " tick " << t;
            ASSERT_NEAR(pb.y + pb.height / 2, (bb.top + bb.bottom) / 2, tol)
                << e->elementModel()->form() << " tick " << t;
            ASSERT_FLOAT_EQ(e->rotation(), static_cast<float>(body->angle()));
        }
    }
    EXPECT_NE(spinner->angle(), 0.5);
}

// A composite's parts are placed and turned with it: turned by 90 degrees, a part 100 to the right of the
// composite's point ends up 100 below it, its picture still on its body.
TEST_F(PhysicsWorldTest, ACompositeTurnsItsPartsBodiesAndPicturesTogether) {
    auto cr = record("composite", BodyType::Static, 300, 300, 0, 0);
    cr->setRotationCreated(kPi / 2);
    auto composite = std::make_shared<TestElement>(cr, 0, 0, true);
    auto pr1 = record("rect", BodyType::Dynamic, 0, 0, 40, 40);
    auto pr2 = record("rect", BodyType::Dynamic, 100, 0, 40, 40);
    auto p1 = std::make_shared<TestElement>(pr1, 40, 40, false);
    auto p2 = std::make_shared<TestElement>(pr2, 40, 40, false);
    p1->setIsCompositePart(true);
    composite->add(p1);
    composite->add(p2);
    field->addObjectToWorld(composite);
    ASSERT_TRUE(composite->counting);
    EXPECT_EQ(composite->counting->installs, 1);
    EXPECT_EQ(composite->counting->inits, 0);
    ASSERT_EQ(p2->arrBodies().size(), 1u);
    const auto b1 = p1->arrBodies().front()->position();
    const auto b2 = p2->arrBodies().front()->position();
    expectNear(b2 - b1, {0, 100}, 1e-6);
    EXPECT_NEAR(p2->arrBodies().front()->angle(), kPi / 2, 1e-9);
    EXPECT_EQ(p1->compositeRoot(), composite);
    EXPECT_FALSE(p2->compositeRoot());
    const auto& listed = model->vecPhWorldElements();
    EXPECT_EQ(listed.back(), composite);
    tick();
    for (const auto& p : {p1, p2}) {
        const auto pb = pictureBox(p);
        const auto bb = p->arrBodies().front()->bounds();
        EXPECT_NEAR(pb.x + pb.width / 2, (bb.left + bb.right) / 2, 1.5);
        EXPECT_NEAR(pb.y + pb.height / 2, (bb.top + bb.bottom) / 2, 1.5);
    }
}

TEST_F(PhysicsWorldTest, AnElementWithoutDefinitionOrUsableSizeIsShownWithoutBody) {
    auto orphan = std::make_shared<TestElement>(nullptr, 20, 20, true);
    field->addObjectToWorld(orphan);
    EXPECT_TRUE(orphan->arrBodies().empty());
    EXPECT_EQ(orphan->parent(), world.get());
    auto sizeless = add(record("rect", BodyType::Dynamic, 0, 0, 0, 0), true);
    EXPECT_TRUE(sizeless->arrBodies().empty());
    ASSERT_TRUE(sizeless->counting);
    EXPECT_EQ(sizeless->counting->inits, 0);
    auto unknown = add(record("hexagon", BodyType::Dynamic, 0, 0, 20, 20), true);
    EXPECT_TRUE(unknown->arrBodies().empty());
    EXPECT_TRUE(std::find(model->vecPhWorldElements().begin(), model->vecPhWorldElements().end(), unknown) ==
                model->vecPhWorldElements().end());
    tick(3);
}

TEST_F(PhysicsWorldTest, RemovalTwiceThenClearThenRemovalAgainLeavesNoJoint) {
    auto a = add(record("rect", BodyType::Dynamic, 100, 100, 40, 40));
    auto b = add(record("rect", BodyType::Dynamic, 200, 100, 40, 40));
    auto ba = a->arrBodies().front();
    auto bb = b->arrBodies().front();
    auto joint = physics::PivotJoint::create(ba, bb, Vec2{40, 20}, Vec2{-60, 20});
    ASSERT_TRUE(joint);
    model->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, std::shared_ptr<physics::Joint>(joint));
    a->arrPivotJoints().push_back(joint);
    ASSERT_TRUE(world->space()->contains(*joint));
    tick();
    bus().sendNotification("remove_physics_body", ba);
    bus().sendNotification("remove_physics_body", ba);
    EXPECT_FALSE(world->space()->contains(*ba));
    EXPECT_FALSE(world->space()->contains(*joint));
    EXPECT_FALSE(joint->enabled());
    bus().sendNotification("clear_physics_world");
    bus().sendNotification("remove_physics_body", bb);
    EXPECT_TRUE(world->space()->bodies().empty());
    EXPECT_EQ(joint->space(), nullptr);
    // The level's clear destroys the elements, whose clean-up removes their bodies once more.
    field->clearLevel();
    tick(2);
    EXPECT_TRUE(a->isDead());
    EXPECT_TRUE(world->space()->bodies().empty());
}

// The solver takes the most passes only while a rope's link (a distance joint) holds awake bodies, fewer
// while only other joints do, fewest without any. A resting body falls asleep and still reports the floor
// it rests on; a link between sleeping bodies no longer counts.
TEST_F(PhysicsWorldTest, SolverPassesFollowTheJointsAndRestingBodiesSleepOnTheirContacts) {
    floor();
    auto a = add(record("rect", BodyType::Dynamic, 100, 820, 40, 40));
    auto b = add(record("rect", BodyType::Dynamic, 200, 820, 40, 40));
    auto ba = a->arrBodies().front();
    auto bb = b->arrBodies().front();
    tick();
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::CONTACT_ITERATIONS);
    auto joint = physics::PivotJoint::create(ba, bb, Vec2{40, 20}, Vec2{-60, 20});
    ASSERT_TRUE(joint);
    model->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, std::shared_ptr<physics::Joint>(joint));
    tick();
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::JOINT_ITERATIONS);
    auto link = physics::DistanceJoint::create(ba, bb, {}, {}, 0, 150);
    ASSERT_TRUE(link);
    model->vecPhConstraint().push_back(link);
    model->dispatch(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, std::shared_ptr<physics::Joint>(link));
    tick();
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::ROPE_ITERATIONS);
    link->setEnabled(false);
    tick();
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::JOINT_ITERATIONS);
    link->setEnabled(true);
    joint->setEnabled(false);
    tick();
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::ROPE_ITERATIONS);
    link->setEnabled(false);
    tick();
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::CONTACT_ITERATIONS);
    link->setEnabled(true);

    tick(static_cast<int>(PhysicsWorld::SLEEP_TIME * 60) + 60);
    ASSERT_TRUE(ba->asleep());
    ASSERT_TRUE(bb->asleep());
    ASSERT_EQ(ba->contacts().size(), 1u);
    EXPECT_EQ(ba->contacts().front().kind, physics::ContactKind::Collision);
    EXPECT_EQ(ba->contacts().front().other->type(), BodyType::Static);
    EXPECT_EQ(world->space()->iterations(), PhysicsWorld::CONTACT_ITERATIONS);
}

// A body the game moves while it sleeps takes its picture along at the next tick, and the sleeping bodies
// around it keep theirs where they are.
TEST_F(PhysicsWorldTest, ABodyMovedWhileItSleepsTakesItsPictureAlong) {
    floor();
    auto a = add(record("rect", BodyType::Dynamic, 100, 820, 40, 40));
    auto b = add(record("rect", BodyType::Dynamic, 300, 820, 40, 40));
    auto ba = a->arrBodies().front();
    auto bb = b->arrBodies().front();
    tick(static_cast<int>(PhysicsWorld::SLEEP_TIME * 60) + 60);
    ASSERT_TRUE(ba->asleep());
    ASSERT_TRUE(bb->asleep());
    const float bx = b->x(), by = b->y();
    ba->setPosition(ba->position() + Vec2{200, -300});
    tick();
    EXPECT_NEAR(a->x(), ba->position().x + a->pOffSet().x, 1e-3);
    EXPECT_NEAR(a->y(), ba->position().y - 170 + a->pOffSet().y, 1e-3);
    EXPECT_EQ(b->x(), bx);
    EXPECT_EQ(b->y(), by);
}

// A body names its elements for the model that linked it only, and no more once they are gone.
TEST_F(PhysicsWorldTest, ABodyNamesItsElementsForItsOwnModelOnly) {
    auto body = physics::Body::create(BodyType::Dynamic);
    auto graphic = add(record("rect", BodyType::Static, 100, 100, 20, 20));
    auto root = add(record("rect", BodyType::Static, 200, 100, 20, 20));
    model->setGraphic(body, graphic);
    model->setRootLe(body, root);
    EXPECT_EQ(model->graphicOf(body), graphic);
    EXPECT_EQ(model->rootLeOf(body), root);
    auto other = std::make_shared<PhysicsWorldModel>();
    EXPECT_FALSE(other->graphicOf(body));
    EXPECT_FALSE(other->rootLeOf(body));
    EXPECT_FALSE(model->graphicOf(physics::Body::create(BodyType::Dynamic)));
    EXPECT_FALSE(model->graphicOf(nullptr));
    // Another model linking the body takes it over.
    other->setGraphic(body, root);
    EXPECT_EQ(other->graphicOf(body), root);
    EXPECT_FALSE(model->graphicOf(body));
    std::weak_ptr<physics::Body> gone = body;
    auto loose = std::make_shared<TestElement>(std::make_shared<TestRecord>(), 0, 0, false);
    model->setGraphic(body, loose);
    EXPECT_EQ(model->graphicOf(body), loose);
    loose.reset();
    EXPECT_FALSE(model->graphicOf(body)) << "an element that is gone is named by none";
    body.reset();
    EXPECT_TRUE(gone.expired()) << "the link does not keep its body";
}

// The play field's update passes over an element that lies still. A body taken beyond the stage while it
// sleeps still carries its picture along, and the element is then found beyond the stage and removed.
TEST_F(PhysicsWorldTest, AnElementMovedWhileItsBodySleepsIsStillPlacedAndJudgedOutOfTheStage) {
    floor();
    auto a = add(record("rect", BodyType::Dynamic, 100, 820, 40, 40));
    a->setNeedRemoveIfOutOfStage(true);
    auto body = a->arrBodies().front();
    tick(static_cast<int>(PhysicsWorld::SLEEP_TIME * 60) + 60);
    ASSERT_TRUE(body->asleep());
    ASSERT_FALSE(a->isDead());
    const float beyond = 768 + FactoryView::OUT_OF_STAGE_MARGIN + 50;
    ASSERT_TRUE(body->setPosition(Vec2{beyond, body->position().y}));
    tick();
    EXPECT_GT(a->x(), 768 + FactoryView::OUT_OF_STAGE_MARGIN);
    EXPECT_TRUE(a->isDead());
    EXPECT_FALSE(views().contains(static_cast<IAppValue*>(a.get())));
}

// A touch on an element runs its touch action on every body of it under the finger; two touches at once
// or a touch beside it do nothing; a swipe releases rope-like bodies within 35 units.
TEST_F(PhysicsWorldTest, ATouchFindsTheElementUnderItAndOnlySingleTouchesCount) {
    auto e = add(record("rect", BodyType::Static, 100, 100, 60, 60), true);
    e->setTouchAction(LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT);
    auto controller = std::dynamic_pointer_cast<PhysicsWorldController>(field->physicsWorldController());
    ASSERT_TRUE(controller);
    auto touchAt = [](display::TouchPhase phase, float x, float y) {
        display::Touch t;
        t.set(phase, {x, y}, {x, y}, {});
        return t;
    };
    struct Case {
        std::vector<display::Touch> touches;
        int activations;
    };
    const std::vector<Case> cases = {
        {{touchAt(display::TouchPhase::Began, 130, 300)}, 1},
        {{touchAt(display::TouchPhase::Began, 130, 300), touchAt(display::TouchPhase::Began, 10, 10)}, 0},
        {{touchAt(display::TouchPhase::Began, 300, 300)}, 0},
        {{touchAt(display::TouchPhase::Moved, 130, 300)}, 0},
        {{touchAt(display::TouchPhase::Ended, 130, 300)}, 0},
    };
    for (const auto& c : cases) {
        const int before = e->counting->activations;
        controller->onTouchHandler(c.touches, world.get(), *world->space());
        EXPECT_EQ(e->counting->activations - before, c.activations);
    }
    e->setEnabledElement(false);
    controller->onTouchHandler({touchAt(display::TouchPhase::Began, 130, 300)}, world.get(), *world->space());
    EXPECT_EQ(e->counting->activations, 1);

    // A rope piece with a joint 30 units from the finger is released by a swipe, its root told.
    auto rope = add(record("rect", BodyType::Static, 400, 100, 10, 10), true);
    rope->setTouchAction(LevelElement::TOUCH_ACTION_RELEASE_BODY_JOINT);
    auto piece =
        model->createSimplePolygon(rope, 10, 40, 500, 100, 0, std::nullopt, BodyType::Dynamic, true, false);
    ASSERT_TRUE(piece);
    auto joint = physics::PivotJoint::create(world->space()->worldBody(), piece, Vec2{505, 270}, Vec2{5, 0});
    world->space()->add(std::shared_ptr<physics::Joint>(joint));
    controller->onTouchHandler({touchAt(display::TouchPhase::Began, 535, 290)}, world.get(), *world->space());
    EXPECT_TRUE(world->space()->contains(*joint));
    controller->onTouchHandler({touchAt(display::TouchPhase::Moved, 535, 290)}, world.get(), *world->space());
    EXPECT_FALSE(world->space()->contains(*joint));
    EXPECT_EQ(rope->counting->updates, 1);
}

// The stage's touches reach the world through the display layer while it lives, and no longer once the
// play field is gone.
TEST_F(PhysicsWorldTest, StageTouchesReachOnlyALivingWorld) {
    auto e = add(record("rect", BodyType::Static, 100, 100, 60, 60), true);
    e->setTouchAction(LevelElement::TOUCH_ACTION_ACTIVATE_ELEMENT);
    display::Touch t;
    t.set(display::TouchPhase::Began, {130, 300}, {130, 300}, {});
    display::TouchEvent event(t);
    stage->dispatchEvent(event);
    EXPECT_EQ(e->counting->activations, 1);
    auto counting = e->counting;
    e.reset();
    field->removeFromParent(true);
    field.reset();
    world.reset();
    model.reset();
    display::TouchEvent again(t);
    stage->dispatchEvent(again);
    EXPECT_EQ(counting->activations, 1);
}

// Blocks of every material family dropped in stacks settle on a floor: none passes through the floor or
// sinks into another.
TEST_F(PhysicsWorldTest, AHeadlessSceneOfEveryFamilySettlesWithoutPassingThrough) {
    floor(900);
    const std::vector<physics::Material> families = {physics::Material::glass(), physics::Material::steel(),
                                                     physics::Material::ice(),   physics::Material::rubber(),
                                                     physics::Material::sand(),  physics::Material::wood()};
    std::vector<std::shared_ptr<TestElement>> blocks;
    for (std::size_t f = 0; f < families.size(); ++f) {
        for (int level = 0; level < 3; ++level) {
            const std::string form = level == 2 ? (f % 2 ? "circle" : "triangle") : "rect";
            auto r = record(form, BodyType::Dynamic, 20 + 125 * static_cast<double>(f), 600 - 70 * level, 60,
                            form == "rect" ? 40 : 60);
            r->setMaterial(families[f]);
            r->setCorrectPos(true);
            r->setAlignNeed(true);
            blocks.push_back(add(r));
        }
    }
    tick(360);
    const double floorTop = 900 + 170;
    for (const auto& e : blocks) {
        const auto body = e->arrBodies().front();
        const auto b = body->bounds();
        EXPECT_LE(b.bottom, floorTop + 1.5) << e->elementModel()->form();
        EXPECT_LT(body->velocity().length(), 5.0);
    }
    // Boxes of the same column overlap at most by the engine's contact slop.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const auto a = blocks[i]->arrBodies().front();
            const auto b = blocks[j]->arrBodies().front();
            const Vec2 d = a->centreOfMass() - b->centreOfMass();
            EXPECT_GT(d.length(), 20.0) << i << " and " << j;
        }
}

}  // namespace
}  // namespace physics_test
