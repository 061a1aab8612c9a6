/*
 * Keeps a game-side body and its Chipmunk body in step. The settings held here (type, locks,
 * shapes, mass override, damping) are the source, and the engine's values are derived from them
 * again after a change: syncEngineType for type and movement lock, rebuildShapes for shapes,
 * applyMassProperties for mass, installVelocityUpdate for the update function. Most changes end by
 * waking the body, while the step velocity and setVelocityWithoutWaking paths avoid that on
 * purpose. During a step the engine calls back into the update functions, which find their Body
 * through the engine body's user data.
 */
#include "platform/physics/Body.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Diagnostics.h"
#include "platform/physics/Joint.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/Space.h"

namespace platform::physics {
namespace {

cpVect cp(Vec2 v) {
    return cpv(v.x, v.y);
}
Vec2 vec(cpVect v) {
    return {v.x, v.y};
}

// A movement lock is not seen here; Body::engineType adds it.
cpBodyType engineTypeOf(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return CP_BODY_TYPE_STATIC;
        case BodyType::Kinematic:
            return CP_BODY_TYPE_KINEMATIC;
        case BodyType::Dynamic:
            break;
    }
    return CP_BODY_TYPE_DYNAMIC;
}

// The engine's own update (velocity times the space's damping, plus gravity and forces over dt) for a body
// without gravity or with damping of its own: its velocity and spin first lose their share for dt, so that
// over a second they keep the body's share whatever the length of the steps. The velocity is written in
// place as the engine's own update does: the engine's setters wake the body, so a damped body would never
// count as resting and would keep everything it touches from falling asleep. The engine's update is
// written out here, the same sums in the same order, without its checks of every field of the body (the
// space stops a body before its values stop being finite), which cost more than the update itself.
void updateOwnVelocity(cpBody* engine, cpVect gravity, cpFloat damping, cpFloat dt) {
    // Kinematic bodies (and locked ones, kinematic in the engine) keep the velocity they are given: the
    // engine's test of the type, read from its fields.
    if (engine->m == INFINITY || engine->sleeping.idleTime == INFINITY) {
        return;
    }
    const auto* body = static_cast<const Body*>(engine->userData);
    // A share of 1 skips the work. With 0.25 kept per second and dt 0.5 the factor is 0.25^0.5 =
    // 0.5, and two such steps leave 0.5 * 0.5 = 0.25.
    if (body->velocityKeptPerSecond() != 1.0) {
        engine->v = cpvmult(engine->v, body->velocityKeptOver(dt));
    }
    if (body->spinKeptPerSecond() != 1.0) {
        engine->w *= body->spinKeptOver(dt);
    }
    // Switching gravity off drops only the pull; forces in engine->f still act.
    const cpVect pull = body->gravityEnabled() ? gravity : cpvzero;
    engine->v =
        cpvadd(cpvmult(engine->v, damping), cpvmult(cpvadd(pull, cpvmult(engine->f, engine->m_inv)), dt));
    engine->w = engine->w * damping + engine->t * engine->i_inv * dt;
    // Force and torque count for one substep only and would pile up if left. The caller's own
    // force is therefore kept apart, in force_ and torque_.
    engine->f = cpvzero;
    engine->t = 0.0;
}

// The engine's position update (velocity and overlap correction over dt, then the body's transform),
// written out with the same sums in the same order, without the engine's checks of every field of the
// body, which cost more than the update itself. Every body in a space moves by it.
void updatePosition(cpBody* engine, cpFloat dt) {
    // The engine's p is the centre of mass in the world, not the body's origin, so the transform's
    // translation takes the turned centre of mass off again. At angle 0 with cog (2, 0) and p (10,
    // 5), the origin lands at (8, 5).
    const cpVect p = engine->p = cpvadd(engine->p, cpvmult(cpvadd(engine->v, engine->v_bias), dt));
    const cpFloat a = engine->a = engine->a + (engine->w + engine->w_bias) * dt;
    const cpVect rot = cpvforangle(a);
    const cpVect c = engine->cog;
    engine->transform = cpTransformNewTranspose(rot.x, -rot.y, p.x - (c.x * rot.x - c.y * rot.y), rot.y,
                                                rot.x, p.y - (c.x * rot.y + c.y * rot.x));
    // The overlap correction is meant for this substep only; kept, it would move the body again in
    // the next one.
    engine->v_bias = cpvzero;
    engine->w_bias = 0.0;
}

}  // namespace

// The velocity update of a body given a change of velocity for the step (addStepVelocity): each substep
// adds its share of the change with gravity and forces, after the damping, as a steady force would.
void Body::updateStepVelocity(cpBody* engine, cpVect gravity, cpFloat damping, cpFloat dt) {
    // The base update runs first and may be either the engine's or updateOwnVelocity, so the added
    // share is not damped in this substep. With a change of (8, 0) and a share of 0.25, each
    // substep adds (2, 0). It reads space_, so it may run only for a body in a space.
    auto* body = static_cast<Body*>(engine->userData);
    body->baseVelocityUpdate()(engine, gravity, damping, dt);
    const Vec2 share = body->stepVelocity_ * body->space_->stepVelocityShare_;
    engine->v = cpvadd(engine->v, cp(share));
}

namespace {

bool isShare(double kept) {
    return std::isfinite(kept) && kept >= 0.0 && kept <= 1.0;
}

// The z part of the 3D cross product: the turning effect of b applied at offset a. An offset of
// (2, 0) with a force of (0, 3) gives 6.
double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// make_shared needs a public constructor; the private Key type marks that constructor as meant for
// this call.
std::shared_ptr<Body> Body::create(BodyType type) {
    return std::make_shared<Body>(Key{}, type);
}

// The zero mass and moment do not last: syncEngineType ends up in applyMassProperties, which gives
// a dynamic body without shapes a mass and moment of 1.
Body::Body(Key, BodyType type) : type_(type) {
    body_ = cpBodyNew(0.0, 0.0);
    cpBodySetUserData(body_, this);
    cpBodySetPositionUpdateFunc(body_, updatePosition);
    syncEngineType();
}

// The shapes point at the engine body, so they are freed before it.
Body::~Body() {
    freeShapes();
    cpBodyFree(body_);
}

// The engine type differs from type() in one case: a dynamic body whose movement is locked is
// kinematic in the engine, so nothing can push it.
int Body::engineType() const {
    if (type_ == BodyType::Dynamic && movementLocked_) {
        return CP_BODY_TYPE_KINEMATIC;
    }
    return engineTypeOf(type_);
}

// Asks the engine rather than type_, so it is false for a dynamic body whose movement is locked.
bool Body::dynamicInEngine() const {
    return cpBodyGetType(body_) == CP_BODY_TYPE_DYNAMIC;
}

// Brings the engine body in line with type_ and movementLocked_. It also does its work when the
// engine type stays the same, for instance when a kinematic body is locked and has to lose its
// velocity.
void Body::syncEngineType() {
    const auto wanted = static_cast<cpBodyType>(engineType());
    if (cpBodyGetType(body_) != wanted) {
        // The bodies sleeping on a static body wake while it is still static: the engine does not wake them
        // when the type changes.
        wake();
        cpBodySetType(body_, wanted);
    }
    // updateStepVelocity adds its share without looking at the type, so a change still waiting
    // would set a locked or static body moving.
    if (wanted != CP_BODY_TYPE_DYNAMIC) {
        dropStepVelocity();
    }
    // A kinematic body that is not locked is left out, since it may move by a velocity of its own.
    if (wanted != CP_BODY_TYPE_DYNAMIC && (wanted == CP_BODY_TYPE_STATIC || movementLocked_)) {
        cpBodySetVelocity(body_, cpvzero);
        cpBodySetAngularVelocity(body_, 0.0);
    }
    // The engine replaces mass and moment when the type changes, so they are set again after
    // cpBodySetType.
    applyMassProperties();
    for (Joint* joint : joints_) {
        joint->sync();
    }
    refreshShapes();
}

void Body::setType(BodyType type) {
    if (type == type_) {
        return;
    }
    type_ = type;
    syncEngineType();
}

bool Body::addShape(const Shape& shape) {
    if (const std::string problem = shape.problem(); !problem.empty()) {
        Diagnostics::warn("Body.addShape refused a shape: " + problem);
        return false;
    }
    // Works on a copy, because rebuildShapes takes the whole new list and replaces shapes_ with
    // it.
    std::vector<Shape> next = shapes_;
    next.push_back(shape);
    massOverride_.reset();
    rebuildShapes(next);
    return true;
}

// Every shape is checked before anything changes, so one bad shape leaves the old list, the mass
// override and the engine shapes as they were. An empty list passes and removes all shapes.
bool Body::replaceShapes(const std::vector<Shape>& shapes) {
    for (const Shape& shape : shapes) {
        if (const std::string problem = shape.problem(); !problem.empty()) {
            Diagnostics::warn("Body.replaceShapes kept the old shapes, a new shape was refused: " + problem);
            return false;
        }
    }
    massOverride_.reset();
    rebuildShapes(shapes);
    return true;
}

// With a body at (10, 0), angle 0 and its centre of mass at local (3, 0), the origin moves to (13,
// 0) and each shape shifts by (-3, 0), so nothing moves in the world. A mass set by setMass
// survives, as rebuildShapes does not reset it.
void Body::alignToCentreOfMass() {
    const Vec2 cog = localCog_;
    if (cog == Vec2{}) {
        return;
    }
    // Must be read before the rebuild, which changes the local centre of mass.
    const Vec2 newOrigin = localToWorld(cog);
    std::vector<Shape> shifted = shapes_;
    for (Shape& shape : shifted) {
        shape.centre = shape.centre - cog;
        for (Vec2& p : shape.points) {
            p = p - cog;
        }
    }
    rebuildShapes(shifted);
    cpBodySetPosition(body_, cp(newOrigin));
    // rebuildShapes refreshed the shapes around the old origin, so they are refreshed again after
    // the move.
    refreshShapes();
}

// A shape has to leave the space before it is freed, or the space would keep a dangling pointer.
// shapes_ is not touched, so the descriptions outlive the engine shapes.
void Body::freeShapes() {
    for (auto& slot : slots_) {
        if (space_ != nullptr) {
            cpSpaceRemoveShape(space_->handle(), slot->shape);
        }
        cpShapeFree(slot->shape);
    }
    slots_.clear();
}

// Replaces the engine shapes with ones made from the given descriptions, which the callers have
// checked. It leaves massOverride_ alone; addShape and replaceShapes drop it themselves.
void Body::rebuildShapes(const std::vector<Shape>& shapes) {
    freeShapes();
    shapes_ = shapes;
    computeMassProperties();
    for (const Shape& given : shapes_) {
        auto slot = std::make_unique<ShapeSlot>();
        slot->owner = this;
        slot->definition = given;
        cpShape* shape = nullptr;
        if (given.kind == Shape::Kind::Circle) {
            shape = cpCircleShapeNew(body_, given.radius, cp(given.centre));
            slot->circle = true;
            slot->radius = given.radius;
        } else {
            const ShapeGeometry geometry = ShapeGeometry::of(given);
            std::vector<cpVect> verts;
            verts.reserve(geometry.hull.size());
            for (const Vec2& p : geometry.hull) {
                verts.push_back(cp(p));
            }
            shape =
                cpPolyShapeNew(body_, static_cast<int>(verts.size()), verts.data(), cpTransformIdentity, 0.0);
        }
        // The engine multiplies the coefficients of a touching pair, so each shape carries the square root
        // and the pair gets the geometric mean.
        slot->dynamicFrictionRoot = std::sqrt(given.material.dynamicFriction);
        slot->staticFrictionRoot = std::sqrt(given.material.staticFriction);
        slot->rollingFriction = given.material.rollingFriction;
        // A negative elasticity counts as 0, since its square root would be NaN.
        cpShapeSetElasticity(shape, std::sqrt(std::max(0.0, given.material.elasticity)));
        cpShapeSetFriction(shape, slot->dynamicFrictionRoot);
        cpShapeSetDensity(shape, given.material.density / 1000.0);
        cpShapeSetSensor(shape, given.sensor);
        // The family becomes the engine's group: shapes that share a nonzero group do not collide,
        // and the open categories and mask exclude nothing else.
        cpShapeSetFilter(shape, cpShapeFilterNew(given.filter.family, CP_ALL_CATEGORIES, CP_ALL_CATEGORIES));
        // The slot lives on the heap, so this pointer stays valid when slots_ grows and moves its
        // unique_ptrs.
        cpShapeSetUserData(shape, slot.get());
        slot->shape = shape;
        if (space_ != nullptr) {
            cpSpaceAddShape(space_->handle(), shape);
        }
        slots_.push_back(std::move(slot));
    }
    // The engine works out mass from shape densities by itself, so the body's own values, with
    // override and rotation lock, go in after the last shape.
    applyMassProperties();
    refreshShapes();
}

// Works out total mass, centre of mass, moment and sweep radius from shapes_ alone and stores
// them; nothing reaches the engine until applyMassProperties runs.
void Body::computeMassProperties() {
    struct ShapeMass {
        ShapeGeometry geometry;
        double mass;
    };
    std::vector<ShapeMass> parts;
    parts.reserve(shapes_.size());
    double total = 0.0;
    Vec2 weighted;
    double innermost = std::numeric_limits<double>::infinity();
    for (const Shape& given : shapes_) {
        ShapeMass part{ShapeGeometry::of(given), 0.0};
        // An area of 400 at density 500 weighs 400 * 500 / 1000 = 200.
        part.mass = part.geometry.area * given.material.density / 1000.0;
        total += part.mass;
        weighted = weighted + part.geometry.centroid * part.mass;
        // Sensors add to the mass but not to the sweep radius.
        if (!given.sensor) {
            innermost = std::min(innermost, part.geometry.innerRadius);
        }
        parts.push_back(std::move(part));
    }
    // The mass-weighted mean of the centroids: masses 1 at x = 0 and 3 at x = 4 give x = 3.
    // Without mass the centre stays at the origin, which avoids dividing by zero.
    localCog_ = total > 0.0 ? weighted * (1.0 / total) : Vec2{};
    double moment = 0.0;
    for (const ShapeMass& part : parts) {
        const Vec2 d = part.geometry.centroid - localCog_;
        // Parallel axis rule: each part's own moment plus its mass times the squared distance to
        // the common centre. In the example above the distances 3 and 1 add 1 * 9 + 3 * 1 = 12.
        moment += part.mass * (part.geometry.unitMoment + d.x * d.x + d.y * d.y);
    }
    shapeMass_ = total;
    shapeMoment_ = moment;
    // Half the smallest inner radius among the solid shapes, or 0 when there are none and
    // innermost is still infinite.
    sweepRadius_ = std::isfinite(innermost) ? 0.5 * innermost : 0.0;
}

void Body::applyMassProperties() {
    // The engine stores the centre of mass and keeps it in place when the local centre changes,
    // which would shift the origin. The origin is read first and put back last.
    const Vec2 origin = position();
    // The engine accepts mass and moment for dynamic bodies only.
    if (dynamicInEngine()) {
        double mass = shapeMass_ > 0.0 ? shapeMass_ : 1.0;
        double moment = shapeMoment_ > 0.0 ? shapeMoment_ : mass;
        if (massOverride_) {
            // The moment scales with the mass: shapes with mass 4 and moment 8 under an override
            // of 6 get a moment of 8 * 6 / 4 = 12. This line needs the old mass, so it comes
            // before mass is overwritten.
            moment *= *massOverride_ / mass;
            mass = *massOverride_;
        }
        if (rotationLocked_) {
            // Comes after the scaling, so the lock wins over any mass set by setMass.
            moment = INFINITY;
        }
        cpBodySetMass(body_, mass);
        cpBodySetMoment(body_, moment);
    }
    cpBodySetCenterOfGravity(body_, cp(localCog_));
    cpBodySetPosition(body_, cp(origin));
}

// Call after any change of shapes or placement. In a space the collision index has to learn the
// new boxes, static shapes above all, as a step does not refresh those. Outside a space only the
// cached boxes need renewing.
void Body::refreshShapes() {
    if (space_ != nullptr) {
        cpSpaceReindexShapesForBody(space_->handle(), body_);
        wake();
        return;
    }
    for (auto& slot : slots_) {
        cpShapeCacheBB(slot->shape);
    }
}

bool Body::asleep() const {
    return space_ != nullptr && cpBodyIsSleeping(body_) != cpFalse;
}

void Body::wake() {
    if (space_ == nullptr) {
        return;
    }
    // cpBodyActivate does nothing for a static or kinematic body, so the space has to wake the
    // neighbours instead.
    if (dynamicInEngine()) {
        cpBodyActivate(body_);
    } else {
        space_->wakeAround(*this);
    }
}

Vec2 Body::position() const {
    return vec(cpBodyGetPosition(body_));
}

bool Body::setPosition(Vec2 position) {
    if (!position.isFinite()) {
        Diagnostics::warn("Body.setPosition refused " + Diagnostics::text(position) + ": not finite");
        return false;
    }
    cpBodySetPosition(body_, cp(position));
    refreshShapes();
    return true;
}

double Body::angle() const {
    return cpBodyGetAngle(body_);
}

bool Body::setAngle(double radians) {
    if (!std::isfinite(radians)) {
        Diagnostics::warn("Body.setAngle refused " + Diagnostics::text(radians) + ": not finite");
        return false;
    }
    // The engine turns a body about its centre of mass, which swings the origin around it. Putting
    // the origin back makes the turn go about the origin instead.
    const cpVect origin = cpBodyGetPosition(body_);
    cpBodySetAngle(body_, radians);
    cpBodySetPosition(body_, origin);
    refreshShapes();
    return true;
}

Vec2 Body::velocity() const {
    return vec(cpBodyGetVelocity(body_));
}

bool Body::setVelocity(Vec2 velocity) {
    if (!velocity.isFinite()) {
        Diagnostics::warn("Body.setVelocity refused " + Diagnostics::text(velocity) + ": not finite");
        return false;
    }
    // A static or locked body ignores the velocity and the call still returns true; false means
    // only that the value was refused.
    if (type_ != BodyType::Static && !movementLocked_) {
        cpBodySetVelocity(body_, cp(velocity));
        wake();
    }
    return true;
}

bool Body::setVelocityWithoutWaking(Vec2 velocity) {
    if (!velocity.isFinite()) {
        Diagnostics::warn("Body.setVelocityWithoutWaking refused " + Diagnostics::text(velocity) +
                          ": not finite");
        return false;
    }
    if (type_ != BodyType::Static && !movementLocked_ && !asleep()) {
        // Written in place: the engine's setter restarts the rest clock of the body and of what it touches.
        body_->v = cp(velocity);
    }
    return true;
}

double Body::angularVelocity() const {
    return cpBodyGetAngularVelocity(body_);
}

bool Body::setAngularVelocity(double radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond)) {
        Diagnostics::warn("Body.setAngularVelocity refused " + Diagnostics::text(radiansPerSecond) +
                          ": not finite");
        return false;
    }
    if (type_ != BodyType::Static && !movementLocked_ && !rotationLocked_) {
        cpBodySetAngularVelocity(body_, radiansPerSecond);
        wake();
    }
    return true;
}

Vec2 Body::centreOfMass() const {
    return localToWorld(localCog_);
}

Vec2 Body::localToWorld(Vec2 local) const {
    return vec(cpBodyLocalToWorld(body_, cp(local)));
}

Vec2 Body::worldToLocal(Vec2 world) const {
    return vec(cpBodyWorldToLocal(body_, cp(world)));
}

Bounds Body::bounds() const {
    if (slots_.empty()) {
        const Vec2 p = position();
        return {p.x, p.y, p.x, p.y};
    }
    // Each box is worked out from the body's present transform, so the result is current even when
    // the body has moved since its last refresh.
    cpBB box = cpShapeCacheBB(slots_.front()->shape);
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        box = cpBBMerge(box, cpShapeCacheBB(slots_[i]->shape));
    }
    return {box.l, box.b, box.r, box.t};
}

// An override is reported whatever the type, since setType does not clear it. The weight of 1
// without shapes matches the fallback in applyMassProperties.
double Body::mass() const {
    if (massOverride_) {
        return *massOverride_;
    }
    if (shapeMass_ > 0.0 || type_ != BodyType::Dynamic) {
        return shapeMass_;
    }
    return 1.0;
}

bool Body::setMass(double mass) {
    if (type_ != BodyType::Dynamic) {
        Diagnostics::warn("Body.setMass refused: only a dynamic body takes a mass");
        return false;
    }
    if (!std::isfinite(mass) || mass <= 0.0) {
        Diagnostics::warn("Body.setMass refused " + Diagnostics::text(mass) + ": not a positive finite mass");
        return false;
    }
    massOverride_ = mass;
    applyMassProperties();
    wake();
    return true;
}

bool Body::applyImpulse(Vec2 impulse) {
    return applyImpulseAt(impulse, centreOfMass());
}

bool Body::applyImpulseAt(Vec2 impulse, Vec2 worldPoint) {
    if (!impulse.isFinite() || !worldPoint.isFinite()) {
        Diagnostics::warn("Body.applyImpulse refused " + Diagnostics::text(impulse) + " at " +
                          Diagnostics::text(worldPoint) + ": not finite");
        return false;
    }
    // A body that cannot respond counts as success; false is kept for refused values.
    if (!dynamicInEngine()) {
        return true;
    }
    // Works out the resulting velocity and spin before touching the engine, because finite inputs
    // can still overflow together. With mass 2 and moment 5, an impulse of (10, 0) at offset (0,
    // 1) adds (5, 0) to the velocity and -10 / 5 = -2 to the spin.
    const double massInverse = 1.0 / cpBodyGetMass(body_);
    const double moment = cpBodyGetMoment(body_);
    const double momentInverse = std::isinf(moment) ? 0.0 : 1.0 / moment;
    const Vec2 v = velocity() + impulse * massInverse;
    const double w = angularVelocity() + cross(worldPoint - centreOfMass(), impulse) * momentInverse;
    if (!v.isFinite() || !std::isfinite(w)) {
        Diagnostics::warn("Body.applyImpulse refused " + Diagnostics::text(impulse) +
                          ": the resulting velocity would not be finite");
        return false;
    }
    cpBodyApplyImpulseAtWorldPoint(body_, cp(impulse), cp(worldPoint));
    wake();
    return true;
}

bool Body::applyForce(Vec2 force) {
    return applyForceAt(force, centreOfMass());
}

bool Body::applyForceAt(Vec2 force, Vec2 worldPoint) {
    // Forces add up on this side until the space takes them. The sums are checked as well as the
    // inputs, so a refused force leaves the earlier ones intact. The torque is fixed by where the
    // centre of mass is now, not where it will be during the step.
    const Vec2 nextForce = force_ + force;
    const double nextTorque = torque_ + cross(worldPoint - centreOfMass(), force);
    if (!force.isFinite() || !worldPoint.isFinite() || !nextForce.isFinite() || !std::isfinite(nextTorque)) {
        Diagnostics::warn("Body.applyForce refused " + Diagnostics::text(force) + " at " +
                          Diagnostics::text(worldPoint) + ": not finite");
        return false;
    }
    force_ = nextForce;
    torque_ = nextTorque;
    hasForce_ = true;
    wake();
    return true;
}

void Body::setRotationLocked(bool locked) {
    rotationLocked_ = locked;
    // An infinite moment only stops the spin from changing, so spin the body already has must be
    // cleared. Unlocking brings the moment back from the stored shape values.
    if (locked) {
        cpBodySetAngularVelocity(body_, 0.0);
    }
    applyMassProperties();
    wake();
}

void Body::setMovementLocked(bool locked) {
    if (locked == movementLocked_) {
        return;
    }
    movementLocked_ = locked;
    syncEngineType();
}

void Body::setGravityEnabled(bool enabled) {
    gravityEnabled_ = enabled;
    syncVelocityUpdate();
}

bool Body::setVelocityKeptPerSecond(double kept) {
    if (!isShare(kept)) {
        Diagnostics::warn("Body.setVelocityKeptPerSecond refused " + Diagnostics::text(kept) +
                          ": not a share from 0 to 1");
        return false;
    }
    velocityKept_ = kept;
    syncVelocityUpdate();
    return true;
}

bool Body::setSpinKeptPerSecond(double kept) {
    if (!isShare(kept)) {
        Diagnostics::warn("Body.setSpinKeptPerSecond refused " + Diagnostics::text(kept) +
                          ": not a share from 0 to 1");
        return false;
    }
    spinKept_ = kept;
    syncVelocityUpdate();
    return true;
}

// Settings changed by the caller wake the body, so that a sleeping one responds. addStepVelocity
// calls installVelocityUpdate directly because it must not wake anything.
void Body::syncVelocityUpdate() {
    installVelocityUpdate();
    wake();
}

Body::VelocityUpdate Body::baseVelocityUpdate() const {
    // The engine's own function serves as long as all three settings have their defaults.
    const bool own = !gravityEnabled_ || velocityKept_ != 1.0 || spinKept_ != 1.0;
    return own ? updateOwnVelocity : cpBodyUpdateVelocity;
}

void Body::installVelocityUpdate() {
    cpBodySetVelocityUpdateFunc(body_, hasStepVelocity_ ? updateStepVelocity : baseVelocityUpdate());
}

bool Body::addStepVelocity(Vec2 change) {
    if (!change.isFinite()) {
        Diagnostics::warn("Body.addStepVelocity refused " + Diagnostics::text(change) + ": not finite");
        return false;
    }
    // Accepted but dropped: without a space no step would use up the change, and a body that is
    // not dynamic in the engine must not gain velocity.
    if (space_ == nullptr || !dynamicInEngine()) {
        return true;
    }
    // The update is already installed and the body listed with its space, so a further change only
    // adds up: (1, 0) and then (2, 0) give (3, 0) for the step.
    if (hasStepVelocity_) {
        stepVelocity_ = stepVelocity_ + change;
        return true;
    }
    stepVelocity_ = change;
    hasStepVelocity_ = true;
    installVelocityUpdate();
    space_->stepVelocityBodies_.push_back(this);
    return true;
}

void Body::dropStepVelocity() {
    if (!hasStepVelocity_) {
        return;
    }
    stepVelocity_ = {};
    // Cleared before installVelocityUpdate, which reads this flag to choose the function.
    hasStepVelocity_ = false;
    installVelocityUpdate();
}

// joints_ holds plain pointers; the result shares ownership, so the joints in it stay alive while
// the caller walks the list, even if some are removed meanwhile.
std::vector<std::shared_ptr<Joint>> Body::joints() const {
    std::vector<std::shared_ptr<Joint>> result;
    result.reserve(joints_.size());
    for (Joint* joint : joints_) {
        result.push_back(joint->shared_from_this());
    }
    return result;
}

}  // namespace platform::physics
