#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/BodyOwner.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Shape.h"
#include "platform/physics/Vec2.h"

struct cpBody;
struct cpShape;
struct cpVect;

namespace platform::physics {

class Joint;
class Space;

enum class BodyType { Static, Dynamic, Kinematic };

// A rigid body and its shapes. Made by Body::create and shared: a space holds the bodies in it, and a joint
// holds its two bodies, so a handle stays valid after the body leaves its space.
//
// Coordinates: the position is the body's origin, which its shapes are drawn around; the centre of mass is
// kept apart from it (alignToCentreOfMass moves the origin onto it). Angles are radians, turning clockwise on
// screen. Velocities are those of the centre of mass; a body turns about its centre of mass.
//
// Every setter refuses a value that is not finite, logs a line on the "physics" channel and returns false.
class Body : public std::enable_shared_from_this<Body> {
  public:
    static std::shared_ptr<Body> create(BodyType type);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyType type() const { return type_; }
    void setType(BodyType type);

    // Shapes. A change keeps the body's position and angle, recomputes its mass from the new shapes (a mass
    // set by setMass is dropped) and keeps a rotation or movement lock. A refused description changes
    // nothing.
    bool addShape(const Shape& shape);
    bool replaceShapes(const std::vector<Shape>& shapes);
    void clearShapes() { replaceShapes({}); }
    const std::vector<Shape>& shapes() const { return shapes_; }
    // Moves the origin onto the centre of mass of the shapes; the shapes keep their place in the world.
    void alignToCentreOfMass();

    Vec2 position() const;
    bool setPosition(Vec2 position);
    double angle() const;
    // Turns the body about its origin (the origin stays where it is).
    bool setAngle(double radians);
    Vec2 velocity() const;
    // Static bodies and bodies whose movement is locked keep a zero velocity.
    bool setVelocity(Vec2 velocity);
    double angularVelocity() const;
    bool setAngularVelocity(double radiansPerSecond);
    // A change of velocity that the next step gives the body without waking it, spread over the step like
    // a steady force: each substep adds its share at the velocity update, after the engine's check for
    // rest, so a pull given this way every tick neither wakes the body's group nor keeps a body that is
    // held still from falling asleep. A substep the body sleeps through gives it nothing: nothing pulls it
    // until something wakes it. Changes given before one step add up; the step drops what the body did
    // not take. Only a dynamic body in a space whose movement is not locked takes it (velocity() shows it
    // after the step); a change that is not finite is refused with a log line.
    bool addStepVelocity(Vec2 change);

    // setVelocity's change for a body that is awake, made without restarting its rest clock or that of the
    // bodies it touches, and nothing at all for a body that sleeps (it stands still): a hold given this way
    // every tick (a rail that keeps a body from drifting) neither keeps a body that it holds still from
    // falling asleep nor wakes one that sleeps. Not finite: refused with a log line.
    bool setVelocityWithoutWaking(Vec2 velocity);

    Vec2 centreOfMass() const;  // world coordinates
    Vec2 localCentreOfMass() const { return localCog_; }
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;
    // The union of the shapes' boxes; a body without shapes gives an empty box at its position.
    Bounds bounds() const;

    // Mass = sum of shape area * density / 1000. A dynamic body without shapes weighs 1 so that it can be
    // simulated. setMass (dynamic bodies only) scales the moment of inertia with it and lasts until the
    // shapes change.
    double mass() const;
    bool setMass(double mass);

    // Impulses change the velocity at once; a force acts through the whole next step (all its substeps).
    // Only dynamic bodies whose movement is not locked respond. An impulse whose result would not be finite
    // is refused.
    bool applyImpulse(Vec2 impulse);  // at the centre of mass
    bool applyImpulseAt(Vec2 impulse, Vec2 worldPoint);
    bool applyForce(Vec2 force);  // at the centre of mass
    bool applyForceAt(Vec2 force, Vec2 worldPoint);

    // A locked rotation keeps the angle (angular velocity 0, infinite moment) through shape changes.
    void setRotationLocked(bool locked);
    bool rotationLocked() const { return rotationLocked_; }
    // A dynamic body whose movement is locked stands still like a kinematic body at rest (it neither moves
    // nor turns) and still reports itself dynamic.
    void setMovementLocked(bool locked);
    bool movementLocked() const { return movementLocked_; }
    void setGravityEnabled(bool enabled);
    bool gravityEnabled() const { return gravityEnabled_; }
    // Damping: the share of its velocity (of its spin) that a dynamic body keeps after a second of free
    // motion, 1 by default (none). It is spread over the steps by their length, so a body slows alike
    // whatever the tick and the number of substeps; gravity, forces, joints and contacts act as before.
    // A share that is not finite or lies outside 0 to 1 is refused with a log line.
    bool setVelocityKeptPerSecond(double kept);
    double velocityKeptPerSecond() const { return velocityKept_; }
    bool setSpinKeptPerSecond(double kept);
    double spinKeptPerSecond() const { return spinKept_; }
    // The shares kept over `seconds` of free motion: the shares per second to that power, worked out once
    // for each length of step.
    double velocityKeptOver(double seconds) const { return velocityStep_.over(velocityKept_, seconds); }
    double spinKeptOver(double seconds) const { return spinStep_.over(spinKept_, seconds); }

    Space* space() const { return space_; }
    // Whether the body rests asleep in its space (Space::setSleepTime).
    bool asleep() const;
    // Ends the sleep of this body's group; for a body that is not dynamic, of the sleeping bodies resting
    // on it or overlapping its shapes.
    void wake();
    // The joints attached to this body that are in its space, switched off or not.
    std::vector<std::shared_ptr<Joint>> joints() const;
    // The contacts of the last step: every body this one touched during it, collisions and sensor overlaps,
    // each pair once per kind. A static body's list stays empty unless its space says otherwise
    // (Space::setStaticContactLists). The list is rebuilt by the next step only, so it may be walked while
    // reactions change the space.
    const std::vector<Contact>& contacts() const { return contacts_; }

    // The link back to the game's element: a weak reference, so the body never keeps its element alive.
    void setOwner(std::weak_ptr<BodyOwner> owner) { owner_ = std::move(owner); }
    // The element as T while it lives and is a T; null otherwise.
    template <class T = BodyOwner>
    std::shared_ptr<T> owner() const {
        return std::dynamic_pointer_cast<T>(owner_.lock());
    }

    // The game's own record of the body, kept with it for the game's lookups (the physics never reads it);
    // empty until set, and gone with the body.
    void setGameData(std::shared_ptr<void> data) { gameData_ = std::move(data); }
    void* gameData() const { return gameData_.get(); }

  private:
    friend class Space;
    friend class Joint;
    friend struct EngineAccess;

    struct ShapeSlot {
        Body* owner = nullptr;
        cpShape* shape = nullptr;
        Shape definition;
        bool circle = false;
        double radius = 0.0;
        double dynamicFrictionRoot = 0.0;
        double staticFrictionRoot = 0.0;
        double rollingFriction = 0.0;
    };
    struct Key {};
    struct KeptOver {
        double perSecond = 1.0;
        double seconds = 0.0;
        double kept = 1.0;
        double over(double share, double time) {
            if (share != perSecond || time != seconds) {
                perSecond = share;
                seconds = time;
                kept = std::pow(share, time);
            }
            return kept;
        }
    };

  public:
    Body(Key, BodyType type);

  private:
    int engineType() const;
    void syncEngineType();
    void rebuildShapes(const std::vector<Shape>& shapes);
    void freeShapes();
    void computeMassProperties();
    void applyMassProperties();
    void refreshShapes();
    bool dynamicInEngine() const;
    void syncVelocityUpdate();
    // The engine's velocity update for the body's settings, or the one that first adds a share of the
    // step's change (addStepVelocity).
    void installVelocityUpdate();
    // Forgets the change the next step would give (addStepVelocity) and puts back the usual updates.
    void dropStepVelocity();
    using VelocityUpdate = void (*)(cpBody*, cpVect, double, double);
    VelocityUpdate baseVelocityUpdate() const;
    static void updateStepVelocity(cpBody* engine, cpVect gravity, double damping, double dt);

    cpBody* body_ = nullptr;
    BodyType type_;
    std::vector<Shape> shapes_;
    std::vector<std::unique_ptr<ShapeSlot>> slots_;
    Space* space_ = nullptr;
    std::vector<Joint*> joints_;
    std::vector<Contact> contacts_;
    std::vector<std::pair<Body*, ContactKind>> stepPartners_;
    // While a step's contacts are compared with the list: how many agree so far, and whether it differs.
    std::size_t contactsKept_ = 0;
    bool contactsDiffer_ = false;
    std::weak_ptr<BodyOwner> owner_;
    std::shared_ptr<void> gameData_;

    double shapeMass_ = 0.0;
    double shapeMoment_ = 0.0;
    Vec2 localCog_;
    std::optional<double> massOverride_;
    double sweepRadius_ = 0.0;
    bool rotationLocked_ = false;
    bool movementLocked_ = false;
    bool gravityEnabled_ = true;
    double velocityKept_ = 1.0;
    double spinKept_ = 1.0;
    mutable KeptOver velocityStep_;
    mutable KeptOver spinStep_;
    Vec2 force_;
    double torque_ = 0.0;
    bool hasForce_ = false;
    Vec2 stepVelocity_;
    bool hasStepVelocity_ = false;
};

}  // namespace platform::physics
