/*
 * Pins one point of each of two bodies together with a single Chipmunk pivot joint. create turns
 * away unusable bodies or anchors; otherwise the private constructor makes the constraint and
 * gives it to Joint::adopt, whose class frees it.
 */
#include "platform/physics/PivotJoint.h"

#include <chipmunk/chipmunk.h>

#include "platform/physics/Body.h"
#include "platform/physics/Diagnostics.h"
#include "platform/physics/EngineAccess.h"

namespace platform::physics {

std::shared_ptr<PivotJoint> PivotJoint::create(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA,
                                               Vec2 anchorB) {
    if (!bodiesUsable(a, b, "PivotJoint")) {
        return nullptr;
    }
    if (!anchorA.isFinite() || !anchorB.isFinite()) {
        Diagnostics::warn("PivotJoint not made: an anchor is not finite");
        return nullptr;
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<PivotJoint>(new PivotJoint(std::move(a), std::move(b), anchorA, anchorB));
}

PivotJoint::PivotJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA, Vec2 anchorB)
    : Joint(a, b), anchorA_(anchorA), anchorB_(anchorB) {
    adopt(cpPivotJointNew2(EngineAccess::body(*a), EngineAccess::body(*b), cpv(anchorA.x, anchorA.y),
                           cpv(anchorB.x, anchorB.y)));
}

}  // namespace platform::physics
