/*
 * Builds a rigid connection from two engine constraints, a pivot and an angle limit, which the
 * constructor hands to the Joint base once create has checked the input.
 */
#include "platform/physics/WeldJoint.h"

#include <chipmunk/chipmunk.h>

#include "platform/physics/AngleLimitConstraint.h"
#include "platform/physics/Body.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/EngineAccess.h"

namespace platform::physics {

std::shared_ptr<WeldJoint> WeldJoint::create(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA,
                                             Vec2 anchorB) {
    // Comes first because the constructor dereferences both bodies.
    if (!bodiesUsable(a, b, "WeldJoint")) {
        return nullptr;
    }
    if (!anchorA.isFinite() || !anchorB.isFinite()) {
        Diagnostics::warn("WeldJoint not made: an anchor is not finite");
        return nullptr;
    }
    return std::shared_ptr<WeldJoint>(new WeldJoint(std::move(a), std::move(b), anchorA, anchorB));
}

// Joint gets copies of a and b, not moved pointers, as both are read again below.
WeldJoint::WeldJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA, Vec2 anchorB)
    : Joint(a, b), anchorA_(anchorA), anchorB_(anchorB), phase_(b->angle() - a->angle()) {
    cpBody* bodyA = EngineAccess::body(*a);
    cpBody* bodyB = EngineAccess::body(*b);
    adopt(cpPivotJointNew2(bodyA, bodyB, cpv(anchorA.x, anchorA.y), cpv(anchorB.x, anchorB.y)));
    // Equal lower and upper bounds leave no play: bodies at angles 0.5 and 2.0 are held 1.5 apart.
    adopt(AngleLimitConstraint::create(bodyA, bodyB, phase_, phase_, 1.0));
}

}  // namespace platform::physics
