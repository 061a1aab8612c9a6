/*
 * Runs a physics world on a Chipmunk space: it holds bodies and joints, steps them and answers
 * point queries. step divides its time into substeps; before each one prepareSubstep hands over
 * forces and sweeps fast bodies, and during it the engine calls preSolve, which filters pairs and
 * records them in raw_, and postSolve, which adds rolling resistance. After the last substep
 * finishContacts turns raw_ into the contact lists of the bodies. Sleeping bodies need extra care
 * throughout, since the engine neither solves nor reports their pairs.
 */
#include "platform/physics/Space.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics/Body.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Joint.h"

namespace platform::physics {
namespace {

// Below this sliding speed (units per second) at the contact point, surfaces hold with static friction.
constexpr double kHoldSpeed = 2.0;

// Bodies that press into each other deeper than this (units) are still being pushed apart.
constexpr double kPressDepth = 1.0;

// Removes the first match only, keeps the order of the rest and does nothing when the item is
// absent.
template <typename T>
void eraseOne(std::vector<T>& list, const T& item) {
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
        list.erase(it);
    }
}

// The engine's own tests for a body's type and sleep, read from its fields as the engine does, without a
// call into the engine for every body of every substep.
cpBodyType typeOf(const cpBody* body) {
    // A static body has an infinite mass as well, so this test must come before the one for
    // kinematic bodies.
    if (body->sleeping.idleTime == INFINITY) {
        return CP_BODY_TYPE_STATIC;
    }
    return body->m == INFINITY ? CP_BODY_TYPE_KINEMATIC : CP_BODY_TYPE_DYNAMIC;
}

// The engine links sleeping bodies into groups through root and clears it for bodies that are
// awake.
bool sleeping(const cpBody* body) {
    return body->sleeping.root != nullptr;
}

// Relies on the user data of each engine body being its Body; the cast cannot check that.
Body* ownerOf(cpShape* shape) {
    return static_cast<Body*>(cpBodyGetUserData(cpShapeGetBody(shape)));
}

// The query reports shapes, so a body with several shapes near the point arrives several times and
// is added once.
void collectBody(cpShape* shape, cpVect, cpFloat, cpVect, void* data) {
    auto* found = static_cast<std::vector<Body*>*>(data);
    Body* body = ownerOf(shape);
    if (std::find(found->begin(), found->end(), body) == found->end()) {
        found->push_back(body);
    }
}

// Rolling resistance: a force of `resistance` (coefficient times contact impulse) at the rim, opposing the
// ball's turning relative to the surface, never reversing it.
void resistRolling(cpBody* ball, cpBody* surface, double radius, double resistance) {
    if (cpBodyGetType(ball) != CP_BODY_TYPE_DYNAMIC) {
        return;
    }
    const double moment = cpBodyGetMoment(ball);
    if (!std::isfinite(moment) || moment <= 0.0) {
        return;
    }
    const double relative = cpBodyGetAngularVelocity(ball) - cpBodyGetAngularVelocity(surface);
    const double most = resistance * radius / moment;
    // A ball turning 3 faster than the surface loses 0.5 when most is 0.5; when most is 5 it loses
    // just 3 and then turns with the surface.
    const double change = relative > 0.0 ? std::min(relative, most) : std::max(relative, -most);
    // Written in place: the engine's setter would wake the ball, which then never falls asleep where it
    // rests on a surface.
    ball->w -= change;
}

// What sweepHit reads and updates during one segment query. alpha is the share of the path that is
// free so far; 1 means nothing was met.
struct Sweep {
    Body* body;
    cpVect velocity;
    double alpha;
};

}  // namespace

Space::Space() {
    space_ = cpSpaceNew();
    cpSpaceSetGravity(space_, cpv(gravity_.x, gravity_.y));
    // The default handler serves pairs that have no handler of their own. The callbacks are
    // static, so userData carries this space to preSolve.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->preSolveFunc = preSolve;
    handler->postSolveFunc = postSolve;
    handler->userData = this;
    // The world body goes in through addBody and not add, so it is not in bodies_; code that loops
    // over bodies_ must treat it separately where it matters.
    world_ = Body::create(BodyType::Static);
    addBody(world_);
}

// Takes the world apart in order of dependence: constraints first, then shapes and bodies, then
// the contact lists, and the engine's space last. Bodies and joints that others still hold live on
// with no space.
Space::~Space() {
    for (auto& joint : joints_) {
        joint->space_ = nullptr;
        // With space_ null shouldAct is false, so an acting joint takes its constraints out of the
        // engine here.
        joint->sync();
    }
    auto detach = [this](Body& body) {
        body.dropStepVelocity();
        for (auto& slot : body.slots_) {
            cpSpaceRemoveShape(space_, slot->shape);
        }
        cpSpaceRemoveBody(space_, body.body_);
        body.space_ = nullptr;
        body.joints_.clear();
        body.applyMassProperties();  // the engine forgets the mass of shapes that leave its space
    };
    for (auto& body : bodies_) {
        detach(*body);
    }
    detach(*world_);
    // Contact lists point at each other; emptying them lets the bodies go.
    for (auto& body : bodies_) {
        body->contacts_.clear();
    }
    // A retired body may have joined another space since, and its contacts then belong to that
    // one.
    for (auto& body : retired_) {
        if (body->space_ == nullptr) {
            body->contacts_.clear();
        }
    }
    joints_.clear();
    bodies_.clear();
    retired_.clear();
    cpSpaceFree(space_);
}

// Zero, a negative or a non-finite time turns sleeping off. Dynamic bodies are then woken at once,
// because the sleep upkeep in step returns early while sleepTime_ is 0.
void Space::setSleepTime(double seconds) {
    sleepTime_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    cpSpaceSetSleepTimeThreshold(space_, sleepTime_ > 0.0 ? sleepTime_ : INFINITY);
    if (sleepTime_ <= 0.0) {
        for (auto& body : bodies_) {
            if (typeOf(body->body_) == CP_BODY_TYPE_DYNAMIC) {
                cpBodyActivate(body->body_);
            }
        }
    }
}

bool Space::setIdleSpeed(double speed) {
    if (!std::isfinite(speed) || speed < 0.0) {
        Diagnostics::warn("Space.setIdleSpeed refused " + Diagnostics::text(speed) +
                          ": not a finite speed of 0 or more");
        return false;
    }
    idleSpeed_ = speed;
    cpSpaceSetIdleSpeedThreshold(space_, speed);
    return true;
}

int Space::iterations() const {
    return cpSpaceGetIterations(space_);
}

void Space::setIterations(int iterations) {
    cpSpaceSetIterations(space_, std::max(1, iterations));
}

bool Space::setGravity(Vec2 gravity) {
    if (!gravity.isFinite()) {
        Diagnostics::warn("Space.setGravity refused " + Diagnostics::text(gravity) + ": not finite");
        return false;
    }
    gravity_ = gravity;
    cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y));
    return true;
}

// Advances the world by dt. A refused dt changes nothing, so forces given to bodies stay for the
// next call; a substep count below 1 still steps once.
bool Space::step(double dt, int substeps) {
    if (!std::isfinite(dt) || dt <= 0.0) {
        Diagnostics::warn("Space.step skipped: dt " + Diagnostics::text(dt) +
                          " is not a positive finite number");
        return false;
    }
    if (substeps < 1) {
        Diagnostics::warn("Space.step: " + std::to_string(substeps) + " substeps counted as 1");
        substeps = 1;
    }
    // Must run before the first substep: it needs to know who sleeps now, and finishContacts
    // rewrites the lists it reads.
    carryRestingContacts();
    beginContacts();
    const double part = dt / substeps;
    // With 4 substeps the share is 0.25, so prepareSubstep counts a one-step velocity in quarters.
    stepVelocityShare_ = 1.0 / substeps;
    for (int i = 0; i < substeps; ++i) {
        prepareSubstep(part);
        cpSpaceStep(space_, part);
        // The wake test goes before stopSleepers, so a body it wakes keeps its velocity instead of
        // being stopped as a sleeper.
        keepPressedAwake();
        stopSleepers();
    }
    // A force lasts for the whole step, through all its substeps, and must be given again for the
    // next one.
    for (auto& body : bodies_) {
        body->force_ = {};
        body->torque_ = 0.0;
        body->hasForce_ = false;
    }
    dropStepVelocities();
    finishContacts();
    return true;
}

// Adding a body that is already here does nothing; one in another space must be removed there
// first.
void Space::add(const std::shared_ptr<Body>& body) {
    if (!body || body->space_ == this) {
        return;
    }
    if (body->space_ != nullptr) {
        Diagnostics::warn("Space.add refused a body that is in another space");
        return;
    }
    addBody(body);
    bodies_.push_back(body);
    // The cached list is dropped and not edited, so a caller that holds the earlier snapshot can
    // go on reading it.
    bodyList_.reset();
}

void Space::addBody(const std::shared_ptr<Body>& body) {
    cpSpaceAddBody(space_, body->body_);
    body->space_ = this;
    for (auto& slot : body->slots_) {
        cpSpaceAddShape(space_, slot->shape);
    }
    body->applyMassProperties();
    body->refreshShapes();
}

void Space::remove(const std::shared_ptr<Body>& body) {
    if (!body || body->space_ != this) {
        return;
    }
    if (body == world_) {
        Diagnostics::warn("Space.remove kept the world body: it stays in its space");
        return;
    }
    // The argument may be the very handle stored in bodies_, which eraseOne destroys below; this
    // copy keeps the body alive to the end.
    const std::shared_ptr<Body> keep = body;
    // Joints leave first, so that no constraint stays in the engine without one of its bodies.
    for (const auto& joint : keep->joints()) {
        remove(joint);
    }
    for (auto& slot : keep->slots_) {
        cpSpaceRemoveShape(space_, slot->shape);
    }
    // stepVelocityBodies_ holds plain pointers, so the body must be off that list before it can be
    // destroyed.
    if (keep->hasStepVelocity_) {
        keep->dropStepVelocity();
        eraseOne(stepVelocityBodies_, keep.get());
    }
    cpSpaceRemoveBody(space_, keep->body_);
    keep->space_ = nullptr;
    keep->applyMassProperties();  // the engine forgets the mass of shapes that leave its space
    eraseOne(bodies_, keep);
    bodyList_.reset();
    // The body keeps its contact list until the next step. beginContacts then empties it, which
    // breaks the handles that two touching bodies hold on each other.
    retired_.push_back(keep);
}

void Space::add(const std::shared_ptr<Joint>& joint) {
    if (!joint || joint->space_ == this) {
        return;
    }
    if (joint->space_ != nullptr) {
        Diagnostics::warn("Space.add refused a joint that is in another space");
        return;
    }
    if (joint->a_->space_ != this || joint->b_->space_ != this) {
        Diagnostics::warn("Space.add refused a joint whose bodies are not both in this space");
        return;
    }
    // Set before sync, which reads it through shouldAct. The bodies get plain pointers to the
    // joint, and remove takes them out again.
    joint->space_ = this;
    joints_.push_back(joint);
    joint->a_->joints_.push_back(joint.get());
    joint->b_->joints_.push_back(joint.get());
    joint->sync();
}

void Space::remove(const std::shared_ptr<Joint>& joint) {
    if (!joint || joint->space_ != this) {
        return;
    }
    const std::shared_ptr<Joint> keep = joint;
    // Clearing space_ first is what makes sync take the constraints out; the copy above guards
    // against a handle that lives in joints_.
    keep->space_ = nullptr;
    keep->sync();
    eraseOne(keep->a_->joints_, keep.get());
    eraseOne(keep->b_->joints_, keep.get());
    eraseOne(joints_, keep);
}

bool Space::hasActingJoints() const {
    return std::any_of(joints_.begin(), joints_.end(), [](const auto& joint) { return joint->acting_; });
}

// One awake dynamic end is enough; a static or kinematic end does not count.
bool Space::hasAwakeActingJoints() const {
    auto awake = [](const Body& body) {
        return typeOf(body.body_) == CP_BODY_TYPE_DYNAMIC && !sleeping(body.body_);
    };
    return std::any_of(joints_.begin(), joints_.end(), [&](const auto& joint) {
        return joint->acting_ && (awake(*joint->a_) || awake(*joint->b_));
    });
}

// The snapshot is made on the first call after a change and shared until add or remove of a body
// drops it.
std::shared_ptr<const Space::BodyList> Space::bodyList() const {
    if (!bodyList_) {
        bodyList_ = std::make_shared<const BodyList>(bodies_);
    }
    return bodyList_;
}

bool Space::contains(const Body& body) const {
    return body.space_ == this;
}

bool Space::contains(const Joint& joint) const {
    return joint.space_ == this;
}

std::vector<std::shared_ptr<Body>> Space::bodiesAt(Vec2 point) const {
    return bodiesNear(point, 0.0);
}

// Each body is returned once, in the order its first shape was reported. A bad point or radius
// gives an empty result, the same as finding nothing, but with a log line.
std::vector<std::shared_ptr<Body>> Space::bodiesNear(Vec2 point, double radius) const {
    if (!point.isFinite() || !std::isfinite(radius) || radius < 0.0) {
        Diagnostics::warn("Space query refused point " + Diagnostics::text(point) + " with radius " +
                          Diagnostics::text(radius) + ": not finite or negative");
        return {};
    }
    std::vector<Body*> found;
    cpSpacePointQuery(space_, cpv(point.x, point.y), radius, CP_SHAPE_FILTER_ALL, collectBody, &found);
    std::vector<std::shared_ptr<Body>> result;
    result.reserve(found.size());
    for (Body* body : found) {
        result.push_back(body->shared_from_this());
    }
    return result;
}

void Space::beginContacts() {
    // The lists of the bodies in the space stay until the step's pairs are known (rebuildContactLists):
    // nothing reads them during the step.
    for (auto& body : bodies_) {
        body->stepPartners_.clear();
    }
    // A body that was put back into a space keeps its list, to be compared with the step's pairs
    // like that of other bodies.
    for (auto& body : retired_) {
        if (body->space_ == nullptr) {
            body->contacts_.clear();
            body->stepPartners_.clear();
        }
    }
    retired_.clear();
    raw_.clear();
}

// A ball that touches a floor through two shapes in each of 4 substeps is recorded once. A
// collision and a sensor contact of the same pair count as two. std::less orders any two pointers,
// so (a, b) and (b, a) of non-static bodies pick the same keeper.
void Space::record(Body* a, Body* b, ContactKind kind) {
    // Each pair is kept once per step, checked on a body that is not static (a static one may touch many).
    Body* keeper = a->type_ == BodyType::Static   ? b
                   : b->type_ == BodyType::Static ? a
                                                  : std::min(a, b, std::less<Body*>());
    Body* other = keeper == a ? b : a;
    for (const auto& [partner, partnerKind] : keeper->stepPartners_) {
        if (partner == other && partnerKind == kind) {
            return;
        }
    }
    keeper->stepPartners_.emplace_back(other, kind);
    raw_.push_back({a, b, kind});
}

// Notes the contacts between bodies at rest, such as a box asleep on the floor. The engine does
// not report them during the step, so without this they would vanish from the lists as soon as the
// box fell asleep. A contact with an awake body is left out, since the step finds it again if it
// still holds.
void Space::carryRestingContacts() {
    carried_.clear();
    if (sleepTime_ <= 0.0) {
        return;
    }
    auto resting = [this](const Body& body) {
        return body.space_ == this && (body.type_ == BodyType::Static || sleeping(body.body_));
    };
    for (auto& body : bodies_) {
        if (!sleeping(body->body_)) {
            continue;
        }
        for (const Contact& contact : body->contacts_) {
            if (resting(*contact.other)) {
                carried_.push_back({body.get(), contact.other.get(), contact.kind});
            }
        }
    }
}

// Bodies that are pushed apart slowly may count as idle and fall asleep while they still overlap;
// waking them starts their idle time anew.
void Space::keepPressedAwake() {
    if (sleepTime_ <= 0.0) {
        return;
    }
    // The engine's list of the pairs it solved in the last substep: those of awake bodies only.
    const cpArray* arbiters = space_->arbiters;
    for (int i = 0; i < arbiters->num; ++i) {
        auto* arbiter = static_cast<cpArbiter*>(arbiters->arr[i]);
        const int count = cpArbiterGetCount(arbiter);
        for (int k = 0; k < count; ++k) {
            // The engine gives overlap as a negative depth: -1.5 wakes the pair and -0.5 does not.
            // One deep point is enough.
            if (cpArbiterGetDepth(arbiter, k) < -kPressDepth) {
                CP_ARBITER_GET_BODIES(arbiter, a, b);
                cpBodyActivate(a);  // only dynamic bodies take it
                cpBodyActivate(b);
                break;
            }
        }
    }
}

// A body can fall asleep with a little velocity left. It no longer moves, so that value would be
// false while it sleeps and would take effect when it wakes.
void Space::stopSleepers() {
    if (sleepTime_ <= 0.0) {
        return;
    }
    for (auto& body : bodies_) {
        cpBody* engine = body->body_;
        if (sleeping(engine) && (engine->v.x != 0.0 || engine->v.y != 0.0 || engine->w != 0.0)) {
            // Written in place: the engine's setters would wake the body.
            engine->v = cpvzero;
            engine->w = 0.0;
        }
    }
}

void Space::dropStepVelocities() {
    for (Body* body : stepVelocityBodies_) {
        body->dropStepVelocity();
    }
    stepVelocityBodies_.clear();
}

// Wakes what lies on or near a static body; for other bodies, or with sleeping off, it does
// nothing. The first call wakes bodies in contact with it, and the box queries then find sleepers
// that overlap the bounds of its shapes without a contact.
void Space::wakeAround(Body& body) {
    if (sleepTime_ <= 0.0 || body.space_ != this || cpBodyGetType(body.body_) != CP_BODY_TYPE_STATIC) {
        return;
    }
    cpBodyActivateStatic(body.body_, nullptr);
    // Waking a body moves its shapes between the engine's indexes, so sleepers are collected
    // during the queries and woken after them.
    std::vector<cpBody*> sleepers;
    for (const auto& slot : body.slots_) {
        cpSpaceBBQuery(
            space_, cpShapeGetBB(slot->shape), CP_SHAPE_FILTER_ALL,
            [](cpShape* shape, void* data) {
                cpBody* other = cpShapeGetBody(shape);
                if (cpBodyIsSleeping(other) != cpFalse) {
                    static_cast<std::vector<cpBody*>*>(data)->push_back(other);
                }
            },
            &sleepers);
    }
    for (cpBody* sleeper : sleepers) {
        cpBodyActivate(sleeper);
    }
}

void Space::finishContacts() {
    // Pairs carried over that the step found anyway are kept once (record drops the second).
    for (const RawContact& contact : carried_) {
        // A body that has left the space must not come back into a contact list.
        if (contact.a->space_ == this && contact.b->space_ == this) {
            record(contact.a, contact.b, contact.kind);
        }
    }
    carried_.clear();
    rebuildContactLists();
    raw_.clear();
}

// Compares each old list with the new pairs in order and rewrites just the lists that differ, so a
// scene at rest ends after the first pass without copying a handle. With an old list of A, B and
// new pairs A, C, the count of kept entries reaches 1, C does not match, and the list is cleared
// and written again as A, C. A changed order alone also causes a rewrite.
void Space::rebuildContactLists() {
    // Static bodies get lists only while staticContactLists_ is on. When it is off they match no
    // pair, so settle empties any list left from before.
    auto listed = [this](const Body& body) { return body.type_ != BodyType::Static || staticContactLists_; };
    // First pass: how far each list agrees with the step's pairs, taken in the same order.
    auto start = [](Body& body) {
        body.contactsKept_ = 0;
        body.contactsDiffer_ = false;
    };
    start(*world_);
    for (auto& body : bodies_) {
        start(*body);
    }
    auto compare = [](Body& body, const Body* other, ContactKind kind) {
        if (body.contactsDiffer_) {
            return;
        }
        const std::size_t at = body.contactsKept_;
        if (at < body.contacts_.size() && body.contacts_[at].other.get() == other &&
            body.contacts_[at].kind == kind) {
            body.contactsKept_ = at + 1;
        } else {
            body.contactsDiffer_ = true;
        }
    };
    for (const RawContact& contact : raw_) {
        if (listed(*contact.a)) {
            compare(*contact.a, contact.b, contact.kind);
        }
        if (listed(*contact.b)) {
            compare(*contact.b, contact.a, contact.kind);
        }
    }
    bool anyDiffers = false;
    auto settle = [&anyDiffers](Body& body) {
        // Catches a list that matched so far but is too long: old A, B against the single new pair
        // A keeps 1 of 2.
        if (body.contactsKept_ != body.contacts_.size()) {
            body.contactsDiffer_ = true;
        }
        if (body.contactsDiffer_) {
            body.contacts_.clear();
            anyDiffers = true;
        }
    };
    settle(*world_);
    for (auto& body : bodies_) {
        settle(*body);
    }
    if (!anyDiffers) {
        return;
    }
    // Second pass: the lists that differ are written anew.
    for (const RawContact& contact : raw_) {
        if (contact.a->contactsDiffer_ && listed(*contact.a)) {
            contact.a->contacts_.push_back({contact.b->shared_from_this(), contact.kind});
        }
        if (contact.b->contactsDiffer_ && listed(*contact.b)) {
            contact.b->contacts_.push_back({contact.a->shared_from_this(), contact.kind});
        }
    }
}

// Predicts where each moving body will be after this substep and stops one whose place or angle
// would not be finite, before the engine computes with it. The others get their force and are
// swept. The predicted values serve this test alone; the engine does its own integration.
void Space::prepareSubstep(double dt) {
    const cpVect gravity = cpSpaceGetGravity(space_);
    for (auto& body : bodies_) {
        cpBody* engine = body->body_;
        const cpBodyType type = typeOf(engine);
        // A sleeping body stands still (stopSleepers), so its next place is where it is and it sweeps
        // nothing; a force given to it has woken it.
        if (type == CP_BODY_TYPE_STATIC || (sleeping(engine) && !body->hasForce_)) {
            continue;
        }
        const bool dynamic = type == CP_BODY_TYPE_DYNAMIC;
        // The engine's fields are read in place: this runs for every awake body of every substep.
        const cpVect v = engine->v;
        cpVect pull = cpvzero;
        double spin = 0.0;
        if (dynamic) {
            if (body->gravityEnabled_) {
                pull = gravity;
            }
            if (body->hasForce_) {
                pull = cpvadd(pull, cpvmult(cpv(body->force_.x, body->force_.y), 1.0 / engine->m));
                const double moment = engine->i;
                // An infinite moment means the body cannot turn; the explicit 0 also avoids NaN
                // from dividing an infinite torque by it.
                spin = std::isinf(moment) ? 0.0 : body->torque_ / moment;
            }
        }
        // With a velocity of 10, a pull of 600 and a dt of 0.01 the next velocity is 16, and the
        // centre moves by 0.16.
        cpVect nextV = cpvadd(v, cpvmult(pull, dt));
        if (body->hasStepVelocity_ && dynamic) {
            const Vec2 share = body->stepVelocity_ * stepVelocityShare_;
            nextV = cpvadd(nextV, cpv(share.x, share.y));
        }
        const double nextW = engine->w + spin * dt;
        const cpVect centre = cpTransformPoint(engine->transform, engine->cog);
        const Vec2 nextP{centre.x + nextV.x * dt, centre.y + nextV.y * dt};
        if (!nextP.isFinite() || !std::isfinite(engine->a + nextW * dt)) {
            Diagnostics::warn("Space.step stopped a body whose next position would not be finite");
            body->dropStepVelocity();
            cpBodySetVelocity(engine, cpvzero);
            cpBodySetAngularVelocity(engine, 0.0);
            body->force_ = {};
            body->torque_ = 0.0;
            body->hasForce_ = false;
            continue;
        }
        // Kinematic bodies take part in the finite test, but no force acts on them and they are
        // not swept.
        if (!dynamic) {
            continue;
        }
        if (body->hasForce_) {
            // Given again in every substep, because the engine's standard velocity update clears
            // force and torque after use.
            cpBodySetForce(engine, cpv(body->force_.x, body->force_.y));
            cpBodySetTorque(engine, body->torque_);
        }
        sweep(*body, dt);
    }
}

// Keeps a fast body from jumping over a thin shape between two substeps by looking along its path
// for the first shape it would meet.
void Space::sweep(Body& body, double dt) {
    const double radius = body.sweepRadius_;
    const cpVect v = cpBodyGetVelocity(body.body_);
    // A body that moves no further than its sweep radius needs no query. At speed 100 and dt 0.01
    // it moves 1, so a radius of 5 ends here; at speed 1000 it moves 10 and is swept. Squares are
    // compared to spare a root.
    if (radius <= 0.0 || cpvlengthsq(v) * dt * dt <= radius * radius) {
        return;
    }
    const cpVect start = cpBodyLocalToWorld(body.body_, cpBodyGetCenterOfGravity(body.body_));
    Sweep sweep{&body, v, 1.0};
    cpSpaceSegmentQuery(space_, start, cpvadd(start, cpvmult(v, dt)), radius, CP_SHAPE_FILTER_ALL, sweepHit,
                        &sweep);
    if (sweep.alpha < 1.0) {
        // Start the body back along its path so that this substep ends where it meets the shape; its
        // velocity is untouched and the contact is then solved as usual.
        const cpVect back = cpvmult(v, -dt * (1.0 - sweep.alpha));
        // With speed 1000, dt 0.01 and alpha 0.25 the body is set back by 7.5; the substep then
        // moves it 10 forward, to 2.5 past its old place, where the shape is.
        cpBodySetPosition(body.body_, cpvadd(cpBodyGetPosition(body.body_), back));
    }
}

void Space::sweepHit(cpShape* shape, cpVect, cpVect normal, double alpha, void* data) {
    auto* sweep = static_cast<Sweep*>(data);
    const auto* hit = static_cast<const Body::ShapeSlot*>(cpShapeGetUserData(shape));
    const Body* other = hit->owner;
    // Hits arrive in no fixed order, so only one nearer than the best so far counts. Also passed
    // over are the body's own shapes, sensors, shapes it already touches at the start (alpha 0),
    // so that it is not held in place, and surfaces it is moving away from.
    if (other == sweep->body || hit->definition.sensor || alpha <= 0.0 || alpha >= sweep->alpha ||
        cpvdot(normal, sweep->velocity) >= 0.0) {
        return;
    }
    // The same filter rule as in preSolve, so the body is not held up by a shape it may pass
    // through. One solid shape of its own that collides is enough.
    const bool meets =
        std::any_of(sweep->body->slots_.begin(), sweep->body->slots_.end(), [&](const auto& own) {
            return !own->definition.sensor && own->definition.filter.collidesWith(hit->definition.filter);
        });
    if (!meets) {
        return;
    }
    // An acting joint with collision switched off lets its two bodies overlap, so the sweep must
    // not stop one at the other.
    for (const Joint* joint : sweep->body->joints_) {
        if (joint->acting_ && !joint->collideBodies_ &&
            (joint->a_.get() == other || joint->b_.get() == other)) {
            return;
        }
    }
    sweep->alpha = alpha;
}

// Runs for a touching pair before the engine solves it: applies the filters, picks the friction
// and records the contact. A sensor pair is recorded too, but gets no friction.
cpBool Space::preSolve(cpArbiter* arbiter, cpSpace*, void* data) {
    auto* self = static_cast<Space*>(data);
    CP_ARBITER_GET_SHAPES(arbiter, shapeA, shapeB);
    const auto* a = static_cast<const Body::ShapeSlot*>(cpShapeGetUserData(shapeA));
    const auto* b = static_cast<const Body::ShapeSlot*>(cpShapeGetUserData(shapeB));
    const bool sensor = a->definition.sensor || b->definition.sensor;
    const bool meet = sensor ? a->definition.filter.sensesWith(b->definition.filter)
                             : a->definition.filter.collidesWith(b->definition.filter);
    if (!meet) {
        // The engine then leaves the pair alone until the shapes part, so the filters are not
        // judged again in each substep.
        cpArbiterIgnore(arbiter);
        return cpFalse;
    }
    // Choosing matters only if at least one of the shapes has different static and dynamic values.
    if (!sensor && cpArbiterGetCount(arbiter) > 0 &&
        (a->staticFrictionRoot != a->dynamicFrictionRoot ||
         b->staticFrictionRoot != b->dynamicFrictionRoot)) {
        CP_ARBITER_GET_BODIES(arbiter, bodyA, bodyB);
        const cpVect point = cpArbiterGetPointA(arbiter, 0);
        const cpVect relative =
            cpvsub(cpBodyGetVelocityAtWorldPoint(bodyB, point), cpBodyGetVelocityAtWorldPoint(bodyA, point));
        // The normal has length 1, so the cross product is the speed along the surface: a relative
        // velocity of (3, 4) with normal (0, 1) gives 3, which is above kHoldSpeed, and dynamic
        // friction applies.
        const double slip = std::abs(cpvcross(relative, cpArbiterGetNormal(arbiter)));
        cpArbiterSetFriction(arbiter, slip < kHoldSpeed ? a->staticFrictionRoot * b->staticFrictionRoot
                                                        : a->dynamicFrictionRoot * b->dynamicFrictionRoot);
    }
    self->record(a->owner, b->owner, sensor ? ContactKind::Sensor : ContactKind::Collision);
    return cpTrue;
}

// Runs after the engine has solved a pair, because rolling resistance depends on how hard the two
// were pressed together. Pairs without a circle have nothing that rolls.
void Space::postSolve(cpArbiter* arbiter, cpSpace*, void*) {
    CP_ARBITER_GET_SHAPES(arbiter, shapeA, shapeB);
    const auto* a = static_cast<const Body::ShapeSlot*>(cpShapeGetUserData(shapeA));
    const auto* b = static_cast<const Body::ShapeSlot*>(cpShapeGetUserData(shapeB));
    if (!a->circle && !b->circle) {
        return;
    }
    // Coefficients of 0.0001 and 0.01 combine to 0.001; if either is 0 there is no resistance.
    const double coefficient = std::sqrt(a->rollingFriction * b->rollingFriction);
    if (coefficient <= 0.0) {
        return;
    }
    // Only the part along the normal counts, which leaves the friction impulse out.
    const double normalImpulse =
        std::abs(cpvdot(cpArbiterTotalImpulse(arbiter), cpArbiterGetNormal(arbiter)));
    CP_ARBITER_GET_BODIES(arbiter, bodyA, bodyB);
    if (a->circle) {
        resistRolling(bodyA, bodyB, a->radius, coefficient * normalImpulse);
    }
    // When both are circles, this call measures the turning left over by the first, so the two
    // together cannot reverse it.
    if (b->circle) {
        resistRolling(bodyB, bodyA, b->radius, coefficient * normalImpulse);
    }
}

}  // namespace platform::physics
