#include "geom/CatmullRom.h"

#include <cstddef>

using Point = CatmullRom::Point;

namespace {

// 0.5 (2 P1 + (P2 - P0) t + (2 P0 - 5 P1 + 4 P2 - P3) t^2 + (3 P1 - P0 - 3 P2 + P3) t^3), per coordinate.
double blend(double p0, double p1, double p2, double p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    return 0.5 *
           (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

Point at(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t) {
    return {blend(p0.x, p1.x, p2.x, p3.x, t), blend(p0.y, p1.y, p2.y, p3.y, t)};
}

}  // namespace

std::vector<Point> CatmullRom::spline(const std::vector<Point>& controlPoints, bool loop, int iterations,
                                      int tol) {
    std::vector<Point> out;
    const std::size_t n = controlPoints.size();
    if (iterations < 1)
        return out;
    const std::size_t spans = loop ? n : (n == 0 ? 0 : n - 1);
    if (spans == 0)
        return out;
    // The extended list: P(s) .. P(s + 3) frame span s, which runs from P(s + 1) to P(s + 2).
    auto point = [&](std::size_t k) -> const Point& {
        if (loop)
            return controlPoints[(k + n - 1) % n];
        if (k == 0)
            return controlPoints.front();
        if (k > n)
            return controlPoints.back();
        return controlPoints[k - 1];
    };
    Point last;
    for (std::size_t s = 0; s < spans; ++s) {
        const Point &p0 = point(s), &p1 = point(s + 1), &p2 = point(s + 2), &p3 = point(s + 3);
        double step = 1.0 / iterations;
        if (tol != 0) {
            const double length = (p2 - p1).length();
            if (length == 0) {
                out.push_back(p1);
                last = p2;
                continue;
            }
            // A negative step length would never end the span: it counts as none.
            if (tol > 0)
                step = tol / length;
        }
        for (double t = 0; t < 1; t += step) out.push_back(at(p0, p1, p2, p3, t));
        last = p2;
    }
    out.push_back(last);
    return out;
}

std::vector<Point> CatmullRom::simplifyRadialDist(const std::vector<Point>& points, double tolerance) {
    std::vector<Point> out;
    if (points.empty())
        return out;
    out.push_back(points.front());
    bool lastKept = points.size() == 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        lastKept = (points[i] - out.back()).length() > tolerance;
        if (lastKept)
            out.push_back(points[i]);
    }
    if (!lastKept)
        out.push_back(points.back());
    return out;
}
