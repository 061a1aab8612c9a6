#pragma once

#include <string>
#include <string_view>

#include "platform/physics/Vec2.h"

namespace platform::physics {

// Log lines of the physics adapter, on the "physics" channel.
struct Diagnostics {
    static void warn(std::string_view message);
    static std::string text(double value);
    static std::string text(Vec2 value);
};

}  // namespace platform::physics
