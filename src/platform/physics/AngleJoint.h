#pragma once

#include <memory>

#include "platform/physics/Joint.h"

namespace platform::physics {

// Keeps ratio * angle(B) - angle(A) within [min, max] (radians). With ratio 1 and min = max it locks the
// relative angle of the two bodies; it never pins their positions.
class AngleJoint : public Joint {
  public:
    // Null (with a log line) for a missing or shared body, a value that is not finite or min above max.
    static std::shared_ptr<AngleJoint> create(std::shared_ptr<Body> a, std::shared_ptr<Body> b, double min,
                                              double max, double ratio = 1.0);

    double min() const { return min_; }
    double max() const { return max_; }
    double ratio() const { return ratio_; }

  private:
    AngleJoint(std::shared_ptr<Body> a, std::shared_ptr<Body> b, double min, double max, double ratio);

    double min_;
    double max_;
    double ratio_;
};

}  // namespace platform::physics
