#pragma once

#include <memory>

namespace platform::physics {

class Body;

enum class ContactKind { Collision, Sensor };

// One current contact of a body: the body it touches and whether the pair collided or only overlapped a
// sensor. The handle keeps the other body alive even when a reaction takes it out of the space.
struct Contact {
    std::shared_ptr<Body> other;
    ContactKind kind = ContactKind::Collision;
};

}  // namespace platform::physics
