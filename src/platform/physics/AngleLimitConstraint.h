#pragma once

struct cpBody;
struct cpConstraint;

namespace platform::physics {

// An engine constraint that keeps ratio * angle(b) - angle(a) within [min, max]. The engine's own rotary
// limit has no ratio; this one also stays finite when neither body can turn (both moments infinite), where
// it simply does nothing. Freed with cpConstraintFree like any engine constraint.
struct AngleLimitConstraint {
    static cpConstraint* create(cpBody* a, cpBody* b, double min, double max, double ratio);
};

}  // namespace platform::physics
