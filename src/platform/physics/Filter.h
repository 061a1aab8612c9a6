#pragma once

#include <cstdint>

namespace platform::physics {

// Which shapes meet. Groups and masks are bit sets. Two solid shapes collide when each one's collision group
// shares a bit with the other's collision mask. A pair in which either shape is a sensor is judged by the
// sensor fields alone, in the same way. Two shapes of one family never meet. The default lets every shape
// collide with and sense every other.
struct Filter {
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    std::uint32_t collisionGroup = 1;
    std::uint32_t collisionMask = kAll;
    std::uint32_t sensorGroup = 1;
    std::uint32_t sensorMask = kAll;
    // Shapes of one family (above 0) never meet each other: the pair is dropped before the engine tests it
    // (a chain of many small bodies whose links are joints). 0: no family.
    std::uint32_t family = 0;

    bool collidesWith(const Filter& other) const {
        return !sameFamily(other) && (collisionGroup & other.collisionMask) != 0 &&
               (other.collisionGroup & collisionMask) != 0;
    }
    bool sensesWith(const Filter& other) const {
        return !sameFamily(other) && (sensorGroup & other.sensorMask) != 0 &&
               (other.sensorGroup & sensorMask) != 0;
    }

    bool sameFamily(const Filter& other) const { return family != 0 && family == other.family; }

    friend bool operator==(const Filter&, const Filter&) = default;
};

}  // namespace platform::physics
