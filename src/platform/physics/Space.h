#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Contact.h"
#include "platform/physics/Vec2.h"

struct cpArbiter;
struct cpShape;
struct cpSpace;
struct cpVect;

namespace platform::physics {

class Body;
class Joint;

// The physics space: bodies and joints stepped together, in space units (design pixels) with y pointing down,
// gravity (0, 500) by default.
//
// The space holds the bodies and joints that are in it. Adding what is already in and removing what is
// already out change nothing; a body or joint that belongs to another space is refused with a log line.
// Nothing of the game runs inside the engine's step: contacts are recorded during it and handed out after
// it (Body::contacts), so every change to the space happens between steps, never inside engine callbacks.
//
// Fast bodies: the engine has no continuous collision, so before each substep a dynamic body that would move
// further than half its inner radius is swept along its path and stopped at the first solid shape it would
// meet; with that a shell does not pass through thin blocks whatever the number of substeps. Substeps still
// make contacts and joints stiffer; two per tick is the recommended setting.
//
// Runaway bodies: a body whose velocity, force or gravity would carry it to a place that is not finite in the
// next substep is stopped (velocity and force dropped) with a log line, instead of aborting the engine.
class Space {
  public:
    Space();
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    Vec2 gravity() const { return gravity_; }
    bool setGravity(Vec2 gravity);

    // Solver passes per substep over the joints and contacts (10 by default, at least 1). More passes keep a
    // chain of light bodies holding a heavy one (a rope) taut instead of springy.
    int iterations() const;
    void setIterations(int iterations);

    // Resting bodies sleep: a group of touching or joined dynamic bodies that has moved slower than the idle
    // speed for `seconds` is left out of the solver and the collision search until something wakes it: a
    // collision with an awake body, a change to one of its bodies or joints through the adapter (position,
    // velocity, impulse, force, shapes, type, gravity), a static body moved, reshaped or taken away where
    // it rests. A sleeping body keeps reporting the contacts it rests in. 0 or less (the default) keeps
    // every body awake. A body counts as resting below the idle speed, and only while it presses into no
    // other body deeper than a unit. A sleeping body stands still: its velocity and spin are zero.
    void setSleepTime(double seconds);
    double sleepTime() const { return sleepTime_; }
    // The speed (units per second) below which a body counts as resting; 0, the default, takes gravity
    // times the substep. Refused with a log line when negative or not finite.
    bool setIdleSpeed(double speed);
    double idleSpeed() const { return idleSpeed_; }

    // Advances the space by dt seconds in `substeps` equal parts, recording contacts over all of them (each
    // pair once). A dt that is not a positive finite number skips the step with a log line and returns
    // false; fewer than one substep counts as one.
    bool step(double dt, int substeps = 1);

    // Null handles are ignored. Adding a body adds its shapes; removing it takes its joints out too.
    void add(const std::shared_ptr<Body>& body);
    void remove(const std::shared_ptr<Body>& body);
    void add(const std::shared_ptr<Joint>& joint);
    void remove(const std::shared_ptr<Joint>& joint);
    // Whether a joint in the space holds bodies together now (one that is in and switched on).
    bool hasActingJoints() const;
    // Whether such a joint holds a body that is awake: the joints of a sleeping group are left out of the
    // solver with it.
    bool hasAwakeActingJoints() const;
    bool contains(const Body& body) const;
    bool contains(const Joint& joint) const;

    using BodyList = std::vector<std::shared_ptr<Body>>;
    // The bodies in the space in the order they were added (without the world body), as a copy that may be
    // walked while bodies are removed.
    BodyList bodies() const { return bodies_; }
    // The same list, shared and never changed: a body added or removed makes the next call build a new one
    // while the lists handed out stay as they were. Walking it costs no copy of the bodies, tick after tick.
    std::shared_ptr<const BodyList> bodyList() const;

    // A static body without shapes that is always in the space: something to pin joints to.
    const std::shared_ptr<Body>& worldBody() const { return world_; }

    // Whether static bodies get contact lists too. Off by default: a contact with a static body is then
    // listed on the other body only, while a contact between two bodies that are not static is listed on
    // both.
    void setStaticContactLists(bool on) { staticContactLists_ = on; }
    bool staticContactLists() const { return staticContactLists_; }

    // Bodies with a shape under the point, and bodies with a shape within `radius` of the point; sensors
    // included, in the engine's order, each body once.
    std::vector<std::shared_ptr<Body>> bodiesAt(Vec2 point) const;
    std::vector<std::shared_ptr<Body>> bodiesNear(Vec2 point, double radius) const;

  private:
    friend class Body;
    friend class Joint;

    struct RawContact {
        Body* a;
        Body* b;
        ContactKind kind;
    };

    cpSpace* handle() const { return space_; }
    void addBody(const std::shared_ptr<Body>& body);
    void beginContacts();
    void finishContacts();
    void record(Body* a, Body* b, ContactKind kind);
    // Before each substep: pending forces, bodies whose next place would not be finite, fast bodies.
    void prepareSubstep(double dt);
    // Replaces the contact lists that differ from the step's pairs; a list that came out the same (a body
    // resting where it rested) is kept as it is.
    void rebuildContactLists();
    // The contacts of bodies that sleep at the start of a step with bodies that cannot touch them anew in
    // it (static or sleeping): the engine leaves such pairs out, so they are carried over.
    void carryRestingContacts();
    // After each substep: the engine judges rest by speed alone, but bodies that overlap deeply are pushed
    // apart by a correction of their positions that their velocities do not show (a shape grown or moved
    // into another); they are kept from counting as resting until they are apart, or they would fall
    // asleep half separated.
    void keepPressedAwake();
    // After each substep: a group that has fallen asleep stands still. The engine keeps the last small
    // velocities of its bodies, which they would report while they rest and take up again when woken.
    void stopSleepers();
    // After the step: the changes of velocity given for it are done with, taken or not.
    void dropStepVelocities();
    // Wakes the sleeping bodies resting on a static body or overlapping its shapes.
    void wakeAround(Body& body);
    void sweep(Body& body, double dt);

    static unsigned char preSolve(cpArbiter* arbiter, cpSpace* space, void* data);
    static void postSolve(cpArbiter* arbiter, cpSpace* space, void* data);
    static void sweepHit(cpShape* shape, cpVect point, cpVect normal, double alpha, void* data);

    cpSpace* space_ = nullptr;
    Vec2 gravity_{0.0, 500.0};
    std::shared_ptr<Body> world_;
    std::vector<std::shared_ptr<Body>> bodies_;
    mutable std::shared_ptr<const BodyList> bodyList_;
    std::vector<std::shared_ptr<Joint>> joints_;
    // Bodies taken out since the last step: their contact lists stay readable until the next step.
    std::vector<std::shared_ptr<Body>> retired_;
    std::vector<RawContact> raw_;
    std::vector<RawContact> carried_;
    // Bodies given a change of velocity for the next step (Body::addStepVelocity).
    std::vector<Body*> stepVelocityBodies_;
    // The share of such a change that each substep of the step gives.
    double stepVelocityShare_ = 1.0;
    double sleepTime_ = 0.0;
    double idleSpeed_ = 0.0;
    bool staticContactLists_ = false;
};

}  // namespace platform::physics
