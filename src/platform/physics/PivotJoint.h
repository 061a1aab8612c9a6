#pragma once

#include <memory>

#include "platform/physics/Joint.h"
#include "platform/physics/Vec2.h"

namespace platform::physics {

// Pins a point of body A to a point of body B; the bodies may turn about it. Anchors are in each body's own
// coordinates (relative to its origin).
class PivotJoint : public Joint {
  public:
    // Null (with a log line) when a body is missing, both are the same body or an anchor is not finite.
    static std::shared_ptr<PivotJoint> create(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA,
                                              Vec2 anchorB);

    Vec2 anchorA() const { return anchorA_; }
    Vec2 anchorB() const { return anchorB_; }

  private:
    PivotJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA, Vec2 anchorB);

    Vec2 anchorA_;
    Vec2 anchorB_;
};

}  // namespace platform::physics
