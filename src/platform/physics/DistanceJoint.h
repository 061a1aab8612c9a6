#pragma once

#include <memory>

#include "platform/physics/Joint.h"
#include "platform/physics/Vec2.h"

namespace platform::physics {

// Keeps the distance between a point of body A and a point of body B within [min, max]. Anchors are in each
// body's own coordinates.
class DistanceJoint : public Joint {
  public:
    // Null (with a log line) for a missing or shared body, a value that is not finite, a negative min or
    // min above max.
    static std::shared_ptr<DistanceJoint> create(std::shared_ptr<Body> a, std::shared_ptr<Body> b,
                                                 Vec2 anchorA, Vec2 anchorB, double min, double max);

    Vec2 anchorA() const { return anchorA_; }
    Vec2 anchorB() const { return anchorB_; }
    double min() const { return min_; }
    double max() const { return max_; }

  private:
    DistanceJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, Vec2 anchorA, Vec2 anchorB, double min,
                  double max);

    Vec2 anchorA_;
    Vec2 anchorB_;
    double min_;
    double max_;
};

}  // namespace platform::physics
