#pragma once

#include <vector>

#include "platform/physics/Shape.h"
#include "platform/physics/Vec2.h"

namespace platform::physics {

// Derived geometry of a shape description, in body coordinates: what mass, centre of mass and the
// anti-tunnelling sweep are computed from.
struct ShapeGeometry {
    static constexpr double kMinArea = 1e-9;

    std::vector<Vec2> hull;    // polygons: the convex hull of the points
    double area = 0.0;         // always >= 0, whatever the winding
    Vec2 centroid;             // centre of the area
    double unitMoment = 0.0;   // moment of inertia about the centroid for a mass of 1
    double innerRadius = 0.0;  // distance from the centroid to the nearest edge

    static ShapeGeometry of(const Shape& shape);
};

}  // namespace platform::physics
