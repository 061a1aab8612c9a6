#include "platform/physics/ShapeGeometry.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::physics {

ShapeGeometry ShapeGeometry::of(const Shape& shape) {
    ShapeGeometry g;
    if (shape.kind == Shape::Kind::Circle) {
        const double r = std::abs(shape.radius);
        g.area = std::numbers::pi * r * r;
        g.centroid = shape.centre;
        g.unitMoment = 0.5 * r * r;
        g.innerRadius = r;
        return g;
    }
    if (shape.points.size() < 3) {
        return g;
    }
    // The library's hull search may read a point past the ones it is given: both buffers carry spare room,
    // so that read stays inside them.
    constexpr std::size_t kSpare = 4;
    std::vector<cpVect> input;
    input.reserve(shape.points.size() + kSpare);
    for (const Vec2& p : shape.points) {
        // The hull search reads out of bounds on a point that is not a number: such a shape has no area.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return g;
        }
        input.push_back(cpv(p.x, p.y));
    }
    const int points = static_cast<int>(input.size());
    input.resize(input.size() + kSpare, input.back());
    std::vector<cpVect> hull(input.size());
    const int count = cpConvexHull(points, input.data(), hull.data(), nullptr, 0.0);
    hull.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (const cpVect& v : hull) {
        g.hull.push_back({v.x, v.y});
    }
    if (hull.size() < 3) {
        return g;
    }
    const int n = static_cast<int>(hull.size());
    g.area = std::abs(cpAreaForPoly(n, hull.data(), 0.0));
    if (!(g.area > kMinArea)) {
        return g;
    }
    const cpVect c = cpCentroidForPoly(n, hull.data());
    g.centroid = {c.x, c.y};
    g.unitMoment = std::abs(cpMomentForPoly(1.0, n, hull.data(), cpvneg(c), 0.0));
    g.innerRadius = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        const cpVect a = hull[static_cast<std::size_t>(i)];
        const cpVect b = hull[static_cast<std::size_t>((i + 1) % n)];
        const cpVect edge = cpvsub(b, a);
        const double len = cpvlength(edge);
        if (len > 0.0) {
            g.innerRadius = std::min(g.innerRadius, std::abs(cpvcross(edge, cpvsub(c, a))) / len);
        }
    }
    if (!std::isfinite(g.innerRadius)) {
        g.innerRadius = 0.0;
    }
    return g;
}

}  // namespace platform::physics
