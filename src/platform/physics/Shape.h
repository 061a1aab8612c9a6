#pragma once

#include <string>
#include <vector>

#include "platform/physics/Filter.h"
#include "platform/physics/Material.h"
#include "platform/physics/Vec2.h"

namespace platform::physics {

// The description of one shape of a body, in the body's own coordinates (relative to its origin, y down).
// A body keeps copies of these and builds the engine's shapes from them.
struct Shape {
    enum class Kind { Circle, Polygon };

    Kind kind = Kind::Circle;
    double radius = 0.0;       // circle
    Vec2 centre;               // circle
    std::vector<Vec2> points;  // polygon: any winding; the convex hull of the points is used
    Material material;
    Filter filter;
    bool sensor = false;  // other shapes pass through a sensor; the overlap is reported as a sensor contact

    static Shape circle(double radius, Vec2 centre = {});
    static Shape polygon(std::vector<Vec2> points);
    // The rectangle (0, 0) to (width, height): its top-left corner on the body's origin.
    static Shape box(double width, double height);

    Shape& with(const Material& m) {
        material = m;
        return *this;
    }
    Shape& with(const Filter& f) {
        filter = f;
        return *this;
    }
    Shape& asSensor(bool on = true) {
        sensor = on;
        return *this;
    }

    // Empty when the shape can be built; otherwise why not (a non-finite or non-positive size, a polygon
    // whose points enclose no area, an invalid material).
    std::string problem() const;
};

}  // namespace platform::physics
