#pragma once

namespace platform::physics {

// An axis-aligned box in space units; top is the smaller y (y points down).
struct Bounds {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

}  // namespace platform::physics
