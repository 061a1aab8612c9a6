/*
 * Makes a joint over AngleLimitConstraint in two stages: create checks everything that can be
 * wrong and returns null, so the private constructor can build the constraint without a failure
 * path.
 */
#include "platform/physics/AngleJoint.h"

#include <cmath>

#include "platform/physics/AngleLimitConstraint.h"
#include "platform/physics/Body.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/EngineAccess.h"

namespace platform::physics {

std::shared_ptr<AngleJoint> AngleJoint::create(std::shared_ptr<Body> a, std::shared_ptr<Body> b, double min,
                                               double max, double ratio) {
    if (!bodiesUsable(a, b, "AngleJoint")) {
        return nullptr;
    }
    // Every comparison with NaN is false, so min > max alone would let NaN through. Equal limits
    // pass and lock the relative angle.
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(ratio) || min > max) {
        Diagnostics::warn("AngleJoint not made: limits " + Diagnostics::text(min) + " to " +
                          Diagnostics::text(max) + " with ratio " + Diagnostics::text(ratio) +
                          " are not finite, or the limits are out of order");
        return nullptr;
    }
    return std::shared_ptr<AngleJoint>(new AngleJoint(std::move(a), std::move(b), min, max, ratio));
}

AngleJoint::AngleJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, double min, double max, double ratio)
    : Joint(a, b), min_(min), max_(max), ratio_(ratio) {
    // Joint was given copies of a and b, so both pointers still hold their bodies here.
    adopt(AngleLimitConstraint::create(EngineAccess::body(*a), EngineAccess::body(*b), min, max, ratio));
}

}  // namespace platform::physics
