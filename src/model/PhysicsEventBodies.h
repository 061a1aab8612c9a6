#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/Vec2.h"

class LevelElement;

namespace platform::physics {
class Body;
}

// The data of the physics world model's events to its view ("add_physic_object_to_space" and
// "remove_phusic_object_from_space" carry a body or a joint handle itself).

// "apply_impulse": impulse `i` at `b`'s centre of mass.
struct ImpulseRequest {
    std::shared_ptr<platform::physics::Body> b;
    platform::physics::Vec2 i;
};

// "apply_force_wing": the wind's impulse (dx, dy) at `w`'s centre of mass.
struct WindForceRequest {
    std::shared_ptr<platform::physics::Body> w;
    double dx = 0;
    double dy = 0;
};

// "apply_force_fly": impulse `f` at `pos`; without it at half the body's box height below its position.
struct FlyForceRequest {
    std::shared_ptr<platform::physics::Body> b;
    platform::physics::Vec2 f;
    std::optional<platform::physics::Vec2> pos;
};

// "apply_force_explosion": the blast of element `le` centred on `p` (space coordinates) reaching `b`.
struct ExplosionForceRequest {
    std::shared_ptr<platform::physics::Body> b;
    std::weak_ptr<LevelElement> le;
    platform::physics::Vec2 p;
};

// "set_kinematic_speed"
struct KinematicSpeedRequest {
    std::shared_ptr<platform::physics::Body> b;
    double x = 0;
    double y = 0;
};

// The update a teleport's adapter gets on a contact: the world's living elements and the one to carry.
struct TeleportRequest {
    std::vector<std::shared_ptr<LevelElement>> vec;
    std::shared_ptr<LevelElement> secEl;
};
