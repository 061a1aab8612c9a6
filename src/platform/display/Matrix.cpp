/*
 * Builds, chains, inverts and applies 2D affine transforms as plain values with no shared state.
 * Both compose functions choose the translation so that the pivot lands exactly on (x, y),
 * whatever the scale and rotation.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

Matrix Matrix::compose(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                       float rotation) {
    if (rotation != 0)
        return composeTurned(x, y, pivotX, pivotY, scaleX, scaleY, std::cos(rotation), std::sin(rotation));
    Matrix m;
    m.a = scaleX;
    m.d = scaleY;
    // With x 100, pivotX 10 and scaleX 2, tx is 80, and the pivot maps to 2 * 10 + 80 = 100.
    m.tx = x - (pivotX * m.a + pivotY * m.c);
    m.ty = y - (pivotX * m.b + pivotY * m.d);
    return m;
}

Matrix Matrix::composeTurned(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                             float cs, float sn) {
    Matrix m;
    m.a = cs * scaleX;
    m.b = sn * scaleX;
    m.c = -sn * scaleY;
    m.d = cs * scaleY;
    m.tx = x - (pivotX * m.a + pivotY * m.c);
    m.ty = y - (pivotX * m.b + pivotY * m.d);
    return m;
}

// Order matters: scaling by 2 then moving by 10 takes x 5 to 20, the reverse takes it to 30.
Matrix Matrix::then(const Matrix& n) const {
    return {n.a * a + n.c * b, n.b * a + n.d * b,          n.a * c + n.c * d,
            n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
}

Matrix Matrix::inverted() const {
    const float det = a * d - b * c;
    if (det == 0)
        return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are needed because a rotation can make any of them extreme: a quarter turn
// takes {0, 0, 10, 4} to {-4, 0, 4, 10}.
Rectangle Matrix::mapRect(const Rectangle& r) const {
    const Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()),
                        apply(r.right(), r.bottom())};
    float l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rt = std::max(rt, q.x);
        bt = std::max(bt, q.y);
    }
    return {l, t, rt - l, bt - t};
}

}  // namespace platform::display
