#pragma once

#include <vector>

#include "platform/physics/Vec2.h"

// Uniform Catmull-Rom curves through a list of points, and a radial thinning of a point list. Plain
// functions: the class has no instances.
class CatmullRom {
  public:
    using Point = platform::physics::Vec2;

    CatmullRom() = delete;

    // Points on the curve through the control points, span by span from each point to the next (with
    // `loop` also from the last back to the first), ending with the last span's end point.
    // Per span the curve parameter grows by 1 / iterations, or, with a step length `tol` other than 0, by
    // tol / the span's length, so that the points lie about tol apart (a span of length 0 gives one
    // point; a negative tol counts as 0). Without loop the first and last points are repeated to give the end
    // spans their tangents. Empty for iterations below 1 or when there is no span (fewer than two points
    // without loop).
    static std::vector<Point> spline(const std::vector<Point>& controlPoints, bool loop = false,
                                     int iterations = 16, int tol = 0);
    // The same curve into `out`, which is emptied first and keeps its storage.
    static void spline(const std::vector<Point>& controlPoints, bool loop, int iterations, int tol,
                       std::vector<Point>& out);
    // Appends the points of one span, from p1 up to but without p2, framed by p0 and p3: the points that
    // spline gives for that span, to the last bit. Nothing for iterations below 1.
    static void appendSpan(const Point& p0, const Point& p1, const Point& p2, const Point& p3, int iterations,
                           int tol, std::vector<Point>& out);

    // The first point, then each point farther than `tolerance` from the last point kept, and the list's
    // last point when it was not kept already.
    static std::vector<Point> simplifyRadialDist(const std::vector<Point>& points, double tolerance = 8);
};
