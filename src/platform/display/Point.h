#pragma once

namespace platform::display {

// A position or an offset in some display object's coordinate space.
struct Point {
    float x = 0;
    float y = 0;
};

}  // namespace platform::display
