#pragma once

#include <memory>

#include "platform/physics/Joint.h"
#include "platform/physics/Vec2.h"

namespace platform::physics {

// Pins a point of body A to a point of body B and locks their relative angle at the one they have when the
// joint is made: a pivot and an angle lock acting as one joint.
class WeldJoint : public Joint {
  public:
    // Null (with a log line) for a missing or shared body or an anchor that is not finite.
    static std::shared_ptr<WeldJoint> create(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA,
                                             Vec2 anchorB);

    Vec2 anchorA() const { return anchorA_; }
    Vec2 anchorB() const { return anchorB_; }
    // angle(B) - angle(A) as it is held.
    double phase() const { return phase_; }

  private:
    WeldJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA, Vec2 anchorB);

    Vec2 anchorA_;
    Vec2 anchorB_;
    double phase_;
};

}  // namespace platform::physics
