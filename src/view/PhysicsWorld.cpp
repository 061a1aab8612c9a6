/*
 * Runs the level's physics once per tick and turns contacts into gameplay reactions. A tick steps
 * the space, moves the pictures of dynamic bodies, then walks the bodies again to brake kinematic
 * ones and to match contacts by group. Commands arrive in two ways: as events of the model,
 * subscribed to in the constructor, and as bus notifications. The space exists only after onInit,
 * so the paths that need it do nothing before. A reaction can take bodies out in mid-scan, which
 * is why membership in the space is tested again as the scan goes on.
 */
#include "view/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "controller/PhysicsWorldController.h"
#include "model/GameEvents.h"
#include "model/GlobalSettings.h"
#include "model/ILevelElementModel.h"
#include "model/INotification.h"
#include "model/PhysicsEventBodies.h"
#include "model/PhysicsWorldModel.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/physics/Body.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Space.h"
#include "view/GlobalTimer.h"
#include "view/levelElements/LevelElement.h"

namespace physics = platform::physics;
namespace display = platform::display;
using physics::Vec2;

namespace {
constexpr double kYOffset = GlobalSettings::getScreenYOffSet();
}

// The base is initialised before the members, so it gets its copies of the pointers before they
// are moved from. The world is a container shown on the stage, not a body to be handed to a
// physics world, hence the false flag.
PhysicsWorld::PhysicsWorld(std::shared_ptr<PhysicsWorldModel> aModel,
                           std::shared_ptr<PhysicsWorldController> aController)
    : CompositeView(aModel, aController), model_(std::move(aModel)), controller_(std::move(aController)) {
    setIsPhysicsObject(false);
    subscribe();
}

// Defined here because the header only declares Space, and unique_ptr needs the complete type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

GameArea::PhysicsWorldParts PhysicsWorld::makeWorld() {
    GameArea::PhysicsWorldParts parts;
    auto model = std::make_shared<PhysicsWorldModel>();
    auto controller = std::make_shared<PhysicsWorldController>(model);
    parts.view = std::make_shared<PhysicsWorld>(model, controller);
    parts.model = model;
    parts.controller = controller;
    return parts;
}

// The handlers capture this and read their payload by type: a body of another type gives null and
// the event is ignored. Subscribing happens at construction, so events can arrive before there is
// a space.
void PhysicsWorld::subscribe() {
    if (!model_)
        return;
    auto on = [this](const char* type, auto fn) {
        modelEvents_.push_back(
            model_->addEventListener(type, [fn](display::Event& e) { fn(GameEvents::dataOf(e)); }));
    };
    on(GameEvents::CLEAR_ALL_BODIES, [this](const NotificationBody&) { clearWorld(); });
    on(GameEvents::ADD_OBJECT_TO_STAGE, [this](const NotificationBody& d) {
        if (const auto* obj = d.as<std::shared_ptr<display::DisplayObject>>(); obj && *obj)
            addChild(*obj);
    });
    on(GameEvents::REMOVE_OBJECT_FROM_STAGE, [](const NotificationBody&) {});
    // A body or joint that arrives before the view has entered the stage is dropped, not queued.
    // The payload decides which of the two is added.
    on(GameEvents::ADD_PHYSIC_OBJECT_TO_SPACE, [this](const NotificationBody& d) {
        if (!space_)
            return;
        if (const auto* body = d.as<BodyPtr>())
            space_->add(*body);
        else if (const auto* joint = d.as<std::shared_ptr<physics::Joint>>())
            space_->add(*joint);
    });
    // Goes through the object's own space, so removing it twice does nothing the second time.
    // Unlike removeBody, this handler does not itself switch off the joints of a body.
    on(GameEvents::REMOVE_PHUSIC_OBJECT_FROM_SPACE, [](const NotificationBody& d) {
        if (const auto* body = d.as<BodyPtr>(); body && *body && (*body)->space())
            (*body)->space()->remove(*body);
        else if (const auto* joint = d.as<std::shared_ptr<physics::Joint>>();
                 joint && *joint && (*joint)->space())
            (*joint)->space()->remove(*joint);
    });
    on(GameEvents::APPLY_IMPULSE, [](const NotificationBody& d) {
        if (const auto* r = d.as<ImpulseRequest>(); r && r->b)
            r->b->applyImpulse(r->i);
    });
    on(GameEvents::APPLY_FORCE_WING, [](const NotificationBody& d) {
        // A steady draught, given for the next step like a balloon's lift: it moves what it reaches, but a
        // body that it holds still against a wall falls asleep there (the pipe wakes its stream when it is
        // switched on or off).
        if (const auto* r = d.as<WindForceRequest>(); r && r->w && r->w->type() == physics::BodyType::Dynamic)
            r->w->addStepVelocity(Vec2{r->dx, r->dy} * (1.0 / r->w->mass()));
    });
    on(GameEvents::APPLY_FORCE_FLY, [](const NotificationBody& d) {
        const auto* r = d.as<FlyForceRequest>();
        if (!r || !r->b)
            return;
        // Without a given point the impulse acts half the bounds' height below the body's
        // position, as y grows downwards: position y 300 and height 40 give 320. A point away from
        // the centre of mass can also turn the body.
        const Vec2 at = r->pos.value_or(r->b->position() + Vec2{0, r->b->bounds().height() / 2});
        r->b->applyImpulseAt(r->f, at);
    });
    on(GameEvents::APPLY_FORCE_EXPLOSION, [](const NotificationBody& d) {
        const auto* r = d.as<ExplosionForceRequest>();
        if (!r || !r->b)
            return;
        // The exploding element is held weakly and may be gone by now; power 0 then makes
        // blastImpulse fall back to its default.
        auto le = r->le.lock();
        r->b->applyImpulse(blastImpulse(r->b->centreOfMass(), r->p, le ? le->explosionPower() : 0));
    });
    on(GameEvents::SET_KINEMATIC_SPEED, [](const NotificationBody& d) {
        if (const auto* r = d.as<KinematicSpeedRequest>(); r && r->b)
            r->b->setVelocity({r->x, r->y});
    });
}

// Entering the stage again keeps the existing space and its touch listener. The iteration count
// set here is only a starting value, since update chooses it anew for every step.
void PhysicsWorld::onInit(display::Event&) {
    if (space_)
        return;
    space_ = std::make_unique<physics::Space>();
    space_->setGravity({0, 500});
    space_->setIterations(ROPE_ITERATIONS);
    space_->setSleepTime(SLEEP_TIME);
    space_->setIdleSpeed(IDLE_SPEED);
    if (auto* st = dynamic_cast<display::Stage*>(stage())) {
        stageWidth_ = st->stageWidth();
        stageHeight_ = st->stageHeight();
    }
    if (auto* st = stage()) {
        // The stage can outlive this view and the lambda holds a raw this, so the listener is tied
        // to a weak reference to the view.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        touches_ = st->addEventListener(
            display::Event::TOUCH,
            [this](display::Event& e) {
                auto* te = dynamic_cast<display::TouchEvent*>(&e);
                if (!te || !space_ || !controller_)
                    return;
                controller_->onTouchHandler({te->touch()}, this, *space_);
            },
            self);
    }
}

// A tick's own step value is not used: update reads the native rate itself, through the same
// function the timer uses.
void PhysicsWorld::handleNotification(const INotification& notification) {
    const auto& name = notification.getName();
    if (name == "tick_timer") {
        update();
    } else if (name == "remove_physics_body") {
        if (const auto* body = notification.getBody().as<BodyPtr>())
            removeBody(*body);
    } else if (name == "clear_physics_world") {
        clearWorld();
    }
}

// Beyond 10 units the strength is power / distance: 50 units away with power 50000 it is 50 *
// 50000 / 2500 = 1000. Nearer, the floor of 100 under the squared distance avoids a division by
// zero and lets the push shrink to nothing at the centre: 5 units away it is 5 * 500 = 2500. A
// power of 0 or a non-finite one counts as the default.
Vec2 PhysicsWorld::blastImpulse(Vec2 at, Vec2 centre, double power) {
    const Vec2 d = at - centre;
    const double p = (std::isfinite(power) && power != 0) ? power : DEFAULT_EXPLOSION_POWER;
    const double len2 = d.x * d.x + d.y * d.y;
    return d * (p / std::max(100.0, len2));
}

// At 60 frames a second 100 becomes 98.333 and -100 becomes -98.333. Cutting towards zero also
// brings a slow body to a full stop: 0.001 becomes 0, where plain damping would only approach it.
double PhysicsWorld::brake(double v, double dt) {
    return std::trunc((v - v * dt) * 1000) / 1000;
}

// A removed body stays in the lists being walked, so a non-null pointer is not enough: it must
// still belong to this very space.
bool PhysicsWorld::live(const BodyPtr& body) const {
    return body && space_ && body->space() == space_.get();
}

// Bodies and pictures use different vertical origins. With the offset of 170, a body at y 400 and
// no picture offset puts the picture at y 230.
void PhysicsWorld::placePicture(const BodyPtr& body, LevelElement& le) {
    const Vec2 p = body->position();
    const auto off = le.pOffSet();
    le.setX(static_cast<float>(p.x + off.x));
    le.setY(static_cast<float>(p.y - kYOffset + off.y));
    le.setRotation(static_cast<float>(body->angle()));
}

// Chooses the cheapest sufficient pass count from the sleep states the previous step left. Joints
// that are disabled or out of this space do not count, even while the model still lists them.
int PhysicsWorld::solverPasses() const {
    if (!space_->hasAwakeActingJoints())
        return CONTACT_ITERATIONS;
    // A rope is the only chain of links: one awake link of it needs the rope's passes.
    auto awake = [](const physics::Body& b) { return b.type() == physics::BodyType::Dynamic && !b.asleep(); };
    for (const auto& joint : model_->vecPhConstraint())
        if (joint && joint->enabled() && joint->space() == space_.get() &&
            dynamic_cast<const physics::DistanceJoint*>(joint.get()) &&
            (awake(*joint->bodyA()) || awake(*joint->bodyB())))
            return ROPE_ITERATIONS;
    return JOINT_ITERATIONS;
}

void PhysicsWorld::update() {
    if (!space_)
        return;
    const double rate = GlobalTimer::nativeFrameRate();
    const double dt = 1.0 / rate;
    // The pass count must be set before the step it is meant for. At 60 frames a second that step
    // is about 0.0167 s, divided into two substeps.
    space_->setIterations(solverPasses());
    space_->step(dt, SUBSTEPS);
    // Shared, not copied: reactions that add or remove bodies leave this list as it is.
    const auto list = space_->bodyList();
    const auto& bodies = *list;
    // All dynamic pictures are placed before the second loop starts, so no reaction sees one of
    // them at its place from before the step.
    for (const auto& body : bodies) {
        if (body->type() != physics::BodyType::Dynamic)
            continue;
        if (auto le = model_->graphicOf(body))
            placePicture(body, *le);
    }
    // A reaction to an earlier body may have taken this one out. Kinematic bodies are placed
    // before their contacts are matched, and braking changes the velocity for the next step, not
    // the one just made.
    for (const auto& body : bodies) {
        if (!live(body))
            continue;
        if (body->type() == physics::BodyType::Kinematic) {
            auto le = model_->graphicOf(body);
            if (!le)
                continue;
            placePicture(body, *le);
            if (le->isNeedToBrake()) {
                const Vec2 v = body->velocity();
                body->setVelocity({brake(v.x, dt), brake(v.y, dt)});
            }
        }
        matchContacts(body);
    }
}

void PhysicsWorld::matchContacts(const BodyPtr& body) {
    // Reactions may change the space but not this list: it is rebuilt by the next step only.
    const auto& contacts = body->contacts();
    if (contacts.empty())
        return;
    // The body's element, for all its contacts: its picture element for collisions; for sensors that or
    // else its root element.
    const ContactElement e1 = model_->contactElementOf(*body);
    // Without a record there are no groups to match, so the body's contacts are passed over.
    if (!e1.record)
        return;
    std::shared_ptr<LevelElement> held;
    for (const auto& contact : contacts) {
        // Tested for every contact, because the previous one may have removed this body, which
        // ends the scan, or the other, which skips only that contact.
        if (!live(body))
            break;
        if (!live(contact.other))
            continue;
        // A dead element takes part in no matching; a reaction may kill it on any contact.
        if (e1.element->isDead())
            continue;
        if (contact.kind == physics::ContactKind::Sensor)
            matchSensor(body, e1, contact.other, held);
        else if (e1.graphic)
            matchCollision(body, e1, contact.other, held);
    }
}

// Follows the same route by which the contact element was found, picture or root, so that the
// element kept alive is the one whose record is in use.
std::shared_ptr<LevelElement> PhysicsWorld::holdOf(const BodyPtr& body, const ContactElement& e) const {
    return e.graphic ? model_->graphicOf(body) : model_->rootLeOf(body);
}

// What differs between matching collision groups and sensor groups: the records' groups with their
// reaction lists, which matched pairs of groups set nothing off, and the controller's reaction.
struct PhysicsWorld::CollisionKind {
    static ReactionGroups& groups(ILevelElementModel& r) { return r.collisionReactionGroups(); }
    // Two lists that share a name stop each other (the controller's rule), as two empty ones do.
    static bool quiet(const ReactionGroups& m1, std::size_t i, const ReactionGroups& m2, std::size_t j) {
        // This only permits the shortcut in matchGroups. When another pair does react, the
        // controller is still called for this one and applies its own rule.
        return (m1.nameBits(i) & m2.nameBits(j)) != 0 || (!m1.namesReactions(i) && !m2.namesReactions(j));
    }
    static void react(PhysicsWorldController& c, const BodyPtr& b1, const ContactElement& e1,
                      const BodyPtr& b2, const ContactElement& e2) {
        c.collisionReaction(b1, *e1.record, b2, e2.record);
    }
};

struct PhysicsWorld::SensorKind {
    static ReactionGroups& groups(ILevelElementModel& r) { return r.sensorReactionGroups(); }
    static bool quiet(const ReactionGroups& m1, std::size_t i, const ReactionGroups& m2, std::size_t j) {
        return !m1.namesReactions(i) && !m2.namesReactions(j);
    }
    static void react(PhysicsWorldController& c, const BodyPtr& b1, const ContactElement& e1,
                      const BodyPtr& b2, const ContactElement&) {
        // A side found as root element names no picture element, whose reactions alone run.
        if (e1.graphic)
            c.sensorReaction(b1, *e1.record, b2);
    }
};

// Compares the groups of two records and runs the reactions of matching pairs, in list order. With
// groups {3, 5} against {5, 7} only the pair of 5s matches. Kind supplies the group lists, the
// quiet test and the controller call, so collisions and sensors share the walk.
template <class Kind>
void PhysicsWorld::matchGroups(const BodyPtr& b1, const ContactElement& e1, const BodyPtr& b2,
                               const ContactElement& e2, std::shared_ptr<LevelElement>& held) {
    auto& m1 = Kind::groups(*e1.record);
    auto& m2 = Kind::groups(*e2.record);
    const std::uint64_t shared = m1.sharedIds(m2);
    if (!shared)
        return;
    const auto& g1 = m1.groups();
    const auto& g2 = m2.groups();
    // Most contacts match only pairs of groups that set nothing off: then nothing runs between the
    // writes of the reaction lists, and only those of the last matching pair stay.
    if (ReactionGroups::exact(shared)) {
        // Only shared groups with a reaction on at least one side need checking; if there are
        // none, the loop is skipped and the contact is quiet.
        const std::uint64_t reacting = shared & (m1.reactingIds() | m2.reactingIds());
        bool quiet = true;
        for (std::size_t i = 0; reacting && quiet && i < g1.size(); ++i) {
            if (!ReactionGroups::inIds(g1[i].g, reacting))
                continue;
            for (std::size_t j = 0; quiet && j < g2.size(); ++j)
                quiet = g2[j].g != g1[i].g || Kind::quiet(m1, i, m2, j);
        }
        if (quiet) {
            // Leaves the records as the full walk would, with the reactions of the last matching
            // pair taken, but without visiting the pairs before it.
            const auto [last1, last2] = ReactionGroups::lastMatch(m1, m2, shared);
            m1.takeReactionsOf(last1);
            m2.takeReactionsOf(last2);
            return;
        }
    }
    std::shared_ptr<LevelElement> held2;
    // By place, the groups read again after every reaction: what it sets off may give a record others.
    for (std::size_t i = 0; i < m1.groups().size(); ++i) {
        const int g = m1.groups()[i].g;
        // The mask is only a first filter; the group numbers themselves are compared in the inner
        // loop.
        if (!ReactionGroups::inIds(g, shared))
            continue;
        for (std::size_t j = 0; j < m2.groups().size(); ++j) {
            if (m2.groups()[j].g != g)
                continue;
            if (!live(b1) || !live(b2))
                return;
            // A side whose group names no reaction has nothing to run.
            const bool run1 = !m1.takeReactionsOf(i).empty();
            // Both lists are taken before either side reacts, since a collision reaction receives
            // both records.
            const bool run2 = !m2.takeReactionsOf(j).empty();
            // Elements are held only once something is about to react, so quiet contacts need no
            // lookup. The hold must come before the first reaction: the second still uses both
            // records, even if the first removed a body.
            if ((run1 || run2) && !held2) {
                if (!held)
                    held = holdOf(b1, e1);
                held2 = holdOf(b2, e2);
            }
            if (run1)
                Kind::react(*controller_, b1, e1, b2, e2);
            if (run2)
                Kind::react(*controller_, b2, e2, b1, e1);
        }
    }
}

void PhysicsWorld::matchCollision(const BodyPtr& b1, const ContactElement& e1, const BodyPtr& b2,
                                  std::shared_ptr<LevelElement>& held) {
    // A collision needs a picture element on both sides; a body known only by its root element is
    // passed over here.
    const ContactElement e2 = model_->contactGraphicOf(*b2);
    if (e2.record && !e2.element->isDead())
        matchGroups<CollisionKind>(b1, e1, b2, e2, held);
}

void PhysicsWorld::matchSensor(const BodyPtr& b1, const ContactElement& e1, const BodyPtr& b2,
                               std::shared_ptr<LevelElement>& held) {
    // A root element is enough for the other side of a sensor contact: its groups take part in the
    // match, though only a side with a picture runs reactions.
    const ContactElement e2 = model_->contactElementOf(*b2);
    if (e2.record && !e2.element->isDead())
        matchGroups<SensorKind>(b1, e1, b2, e2, held);
}

void PhysicsWorld::removeBody(const BodyPtr& body) {
    if (!body)
        return;
    // Joints go first and are disabled as well as removed, so one that is still referenced
    // elsewhere no longer acts or counts in solverPasses.
    for (const auto& joint : body->joints()) {
        joint->setEnabled(false);
        if (auto* s = joint->space())
            s->remove(joint);
    }
    if (auto* s = body->space())
        s->remove(body);
}

// The space itself stays, with its gravity and sleep settings, ready for the next bodies. If a
// reaction calls this during the scan, the bodies left in the list fail the live test and are
// skipped.
void PhysicsWorld::clearWorld() {
    if (!space_)
        return;
    for (const auto& body : space_->bodies()) removeBody(body);
}
