/*
 * Formats numbers and vectors as short text and sends warnings to the log's physics channel; the
 * buffers have room for the longest %g output, so no value is cut.
 */
#include "platform/physics/Diagnostics.h"

#include <cstdio>

#include "platform/base/Log.h"

namespace platform::physics {

void Diagnostics::warn(std::string_view message) {
    platform::log("physics", std::string("Warning: ").append(message));
}

std::string Diagnostics::text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string Diagnostics::text(Vec2 value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%g, %g)", value.x, value.y);
    return buffer;
}

}  // namespace platform::physics
