#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform::display {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    // The transform of a display object: scale and rotate about the pivot, then move to (x, y).
    static Matrix compose(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                          float rotation);
    // The same for a rotation given by its cosine and sine.
    static Matrix composeTurned(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                                float cs, float sn);

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point apply(float x, float y) const { return apply(Point{x, y}); }

    // This transform followed by `next`.
    Matrix then(const Matrix& next) const;
    // The transform that undoes this one; a degenerate matrix (zero scale) gives the identity.
    Matrix inverted() const;
    bool invertible() const { return a * d - b * c != 0; }
    bool operator==(const Matrix&) const = default;

    // The axis-aligned box around the transformed rectangle.
    Rectangle mapRect(const Rectangle& r) const;
};

}  // namespace platform::display
