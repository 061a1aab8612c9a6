/*
 * Holds two body points between a least and a greatest distance with one Chipmunk slide joint.
 * create checks the bodies first and then the numbers, and only then runs the private constructor,
 * which hands the new constraint to Joint::adopt.
 */
#include "platform/physics/DistanceJoint.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "platform/physics/Body.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/EngineAccess.h"

namespace platform::physics {

std::shared_ptr<DistanceJoint> DistanceJoint::create(std::shared_ptr<Body> a, std::shared_ptr<Body> b,
                                                     Vec2 anchorA, Vec2 anchorB, double min, double max) {
    if (!bodiesUsable(a, b, "DistanceJoint")) {
        return nullptr;
    }
    // NaN fails isfinite, so the order test compares real numbers only. A min equal to max passes
    // and gives a rod of fixed length.
    if (!anchorA.isFinite() || !anchorB.isFinite() || !std::isfinite(min) || !std::isfinite(max) ||
        min < 0.0 || min > max) {
        Diagnostics::warn("DistanceJoint not made: anchors " + Diagnostics::text(anchorA) + ", " +
                          Diagnostics::text(anchorB) + " with limits " + Diagnostics::text(min) + " to " +
                          Diagnostics::text(max) + " are not finite, or the limits are out of order");
        return nullptr;
    }
    return std::shared_ptr<DistanceJoint>(
        new DistanceJoint(std::move(a), std::move(b), anchorA, anchorB, min, max));
}

// The base gets copies of a and b, not moved handles, because the constructor body still reads
// both.
DistanceJoint::DistanceJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA, Vec2 anchorB,
                             double min, double max)
    : Joint(a, b), anchorA_(anchorA), anchorB_(anchorB), min_(min), max_(max) {
    adopt(cpSlideJointNew(EngineAccess::body(*a), EngineAccess::body(*b), cpv(anchorA.x, anchorA.y),
                          cpv(anchorB.x, anchorB.y), min, max));
}

}  // namespace platform::physics
