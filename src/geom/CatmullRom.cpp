#include "geom/CatmullRom.h"

#include <cstddef>

using Point = CatmullRom::Point;

namespace {

// 0.5 (2 P1 + (P2 - P0) t + (2 P0 - 5 P1 + 4 P2 - P3) t^2 + (3 P1 - P0 - 3 P2 + P3) t^3), per coordinate,
// with the four factors worked out once per span.
struct Blend {
    double a, b, c, d;
    Blend(double p0, double p1, double p2, double p3)
        : a(2 * p1), b(p2 - p0), c(2 * p0 - 5 * p1 + 4 * p2 - p3), d(3 * p1 - p0 - 3 * p2 + p3) {}
    double at(double t, double t2, double t3) const { return 0.5 * (a + b * t + c * t2 + d * t3); }
};

}  // namespace

void CatmullRom::appendSpan(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                            int iterations, int tol, std::vector<Point>& out) {
    if (iterations < 1)
        return;
    double step = 1.0 / iterations;
    if (tol != 0) {
        const double length = (p2 - p1).length();
        if (length == 0) {
            out.push_back(p1);
            return;
        }
        // A negative step length would never end the span: it counts as none.
        if (tol > 0)
            step = tol / length;
    }
    const Blend x(p0.x, p1.x, p2.x, p3.x), y(p0.y, p1.y, p2.y, p3.y);
    for (double t = 0; t < 1; t += step) {
        const double t2 = t * t, t3 = t2 * t;
        out.push_back({x.at(t, t2, t3), y.at(t, t2, t3)});
    }
}

void CatmullRom::spline(const std::vector<Point>& controlPoints, bool loop, int iterations, int tol,
                        std::vector<Point>& out) {
    out.clear();
    const std::size_t n = controlPoints.size();
    if (iterations < 1)
        return;
    const std::size_t spans = loop ? n : (n == 0 ? 0 : n - 1);
    if (spans == 0)
        return;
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
    for (std::size_t s = 0; s < spans; ++s)
        appendSpan(point(s), point(s + 1), point(s + 2), point(s + 3), iterations, tol, out);
    // The last span's end.
    out.push_back(point(spans + 1));
}

std::vector<Point> CatmullRom::spline(const std::vector<Point>& controlPoints, bool loop, int iterations,
                                      int tol) {
    std::vector<Point> out;
    spline(controlPoints, loop, iterations, tol, out);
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
