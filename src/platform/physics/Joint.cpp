/*
 * Moves a joint's engine constraints into and out of the engine's space. Space sets or clears
 * space_ and setEnabled flips the switch; both then call sync, which compares shouldAct with
 * acting_ and touches the engine only on a change. Settings are stored as well as applied, so a
 * constraint adopted later gets them too.
 */
#include "platform/physics/Joint.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <string>

#include "platform/physics/Body.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/Space.h"

namespace platform::physics {

Joint::Joint(std::shared_ptr<Body> a, std::shared_ptr<Body> b) : a_(std::move(a)), b_(std::move(b)) {}

// The constraints must have left the engine's space by now; Space sees to that by clearing space_
// and calling sync before it drops its handle.
Joint::~Joint() {
    for (cpConstraint* constraint : constraints_) {
        cpConstraintFree(constraint);
    }
}

bool Joint::bodiesUsable(const std::shared_ptr<Body>& a, const std::shared_ptr<Body>& b, const char* kind) {
    if (!a || !b) {
        Diagnostics::warn(std::string(kind) + " not made: a body is missing");
        return false;
    }
    if (a == b) {
        Diagnostics::warn(std::string(kind) + " not made: both ends are on the same body");
        return false;
    }
    return true;
}

void Joint::adopt(cpConstraint* constraint) {
    cpConstraintSetCollideBodies(constraint, collideBodies_);
    // A share chosen earlier is applied to the new constraint; otherwise the engine's default is
    // read back, so that errorKeptPerSecond reports the value in force.
    if (errorKeptSet_)
        cpConstraintSetErrorBias(constraint, errorKept_);
    else
        errorKept_ = cpConstraintGetErrorBias(constraint);
    constraints_.push_back(constraint);
}

void Joint::setEnabled(bool enabled) {
    enabled_ = enabled;
    sync();
}

bool Joint::setErrorKeptPerSecond(double kept) {
    if (!std::isfinite(kept) || kept < 0 || kept > 1) {
        Diagnostics::warn("Joint.setErrorKeptPerSecond refused " + Diagnostics::text(kept) +
                          ": not a share from 0 to 1");
        return false;
    }
    errorKept_ = kept;
    errorKeptSet_ = true;
    for (cpConstraint* constraint : constraints_) cpConstraintSetErrorBias(constraint, kept);
    return true;
}

void Joint::setCollideBodies(bool collide) {
    collideBodies_ = collide;
    for (cpConstraint* constraint : constraints_) {
        cpConstraintSetCollideBodies(constraint, collide);
    }
}

bool Joint::shouldAct() const {
    return space_ != nullptr && enabled_ && (a_->dynamicInEngine() || b_->dynamicInEngine());
}

void Joint::sync() {
    const bool act = shouldAct();
    if (act == acting_) {
        return;
    }
    cpSpace* space = space_ != nullptr ? space_->handle() : nullptr;
    for (cpConstraint* constraint : constraints_) {
        if (act) {
            cpSpaceAddConstraint(space, constraint);
        } else {
            // space_ is already null when the joint is being removed, so the constraint itself is
            // asked for its space.
            cpSpaceRemoveConstraint(cpConstraintGetSpace(constraint), constraint);
        }
    }
    acting_ = act;
    a_->wake();
    b_->wake();
}

}  // namespace platform::physics
