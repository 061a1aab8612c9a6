#pragma once

#include "platform/physics/Body.h"

namespace platform::physics {

// Inside the adapter only: the engine object behind a body, for the joints that connect engine bodies.
struct EngineAccess {
    static cpBody* body(const Body& body) { return body.body_; }
};

}  // namespace platform::physics
