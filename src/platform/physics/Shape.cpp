/*
 * Makes shape descriptions and tells whether one can be built. The factories store what they get
 * unchecked; problem tests the material, then the size, then the resulting mass, and returns the
 * first reason it finds.
 */
#include "platform/physics/Shape.h"

#include "platform/physics/ShapeGeometry.h"

#include <cmath>

namespace platform::physics {

Shape Shape::circle(double radius, Vec2 centre) {
    Shape s;
    s.kind = Kind::Circle;
    s.radius = radius;
    s.centre = centre;
    return s;
}

Shape Shape::polygon(std::vector<Vec2> points) {
    Shape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    return s;
}

Shape Shape::box(double width, double height) {
    return polygon({{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}});
}

std::string Shape::problem() const {
    if (!material.isValid()) {
        return "its material has a value that is not finite, a negative friction or a density that is not "
               "positive";
    }
    if (kind == Kind::Circle) {
        if (!std::isfinite(radius) || radius <= 0.0 || !centre.isFinite()) {
            return "its radius or centre is not a positive finite number";
        }
    } else {
        // Tested before the area, because ShapeGeometry gives such points an area of 0 and the
        // message would then name the wrong reason.
        for (const Vec2& p : points) {
            if (!p.isFinite()) {
                return "a polygon point is not finite";
            }
        }
        if (points.size() < 3 || ShapeGeometry::of(*this).area <= ShapeGeometry::kMinArea) {
            return "its polygon points enclose no area";
        }
    }
    const ShapeGeometry geometry = ShapeGeometry::of(*this);
    // Finite inputs can still overflow: a radius of 1e200 squares to infinity, and so does its
    // mass.
    const double mass = geometry.area * material.density / 1000.0;
    if (!std::isfinite(mass) || !std::isfinite(mass * geometry.unitMoment) || !geometry.centroid.isFinite()) {
        return "it is too large for its mass to be finite";
    }
    return {};
}

}  // namespace platform::physics
