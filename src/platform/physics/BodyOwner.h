#pragma once

namespace platform::physics {

// What a body links back to: the game's element derives from this, and a body keeps a weak reference to
// it (Body::setOwner), so the physics world reaches its element without owning it or forming a cycle.
class BodyOwner {
  public:
    virtual ~BodyOwner() = default;

  protected:
    BodyOwner() = default;
    BodyOwner(const BodyOwner&) = default;
    BodyOwner& operator=(const BodyOwner&) = default;
};

}  // namespace platform::physics
