/*
 * Reorders siblings in the display tree and does the geometry of turned objects. The two size
 * readers pass an object's bounds and rotation to widthAfterRot and heightAfterRot, which solve
 * the same pair of equations for one unknown each.
 */
#include "utils/GameUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace display = platform::display;

namespace {

// Below this |cos 2r| the inversion is too unstable to use.
constexpr double kSingular = 1e-3;

double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

void GameUtils::bringToFront(display::DisplayObject* target) {
    if (!target || !target->parent())
        return;
    auto* parent = target->parent();
    parent->setChildIndex(target, parent->numChildren() - 1);
}

void GameUtils::bringToBack(display::DisplayObject* target, int index) {
    if (!target || !target->parent())
        return;
    auto* parent = target->parent();
    // The target is itself a child, so the upper bound is at least 0; an only child with the
    // default index 1 ends at 0.
    parent->setChildIndex(target, std::clamp(index, 0, parent->numChildren() - 1));
}

display::Point GameUtils::getNewPointAfterRotation(display::Point start, display::Point centre,
                                                   double angle) {
    const double dx = start.x - centre.x, dy = start.y - centre.y;
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<float>(centre.x + dx * c - dy * s), static_cast<float>(centre.y + dx * s + dy * c)};
}

double GameUtils::widthAfterRot(double W, double H, double rotation) {
    if (!std::isfinite(rotation))
        return finiteOr(W, 0);
    // The bounds of a w by h box are W = w*c + h*s and H = w*s + h*c, so W*c - H*s = w*(c*c -
    // s*s). A 100 by 50 box at 30 degrees has bounds of about 111.6 by 93.3, and (96.6 - 46.6) /
    // 0.5 gives back 100.
    const double c = std::abs(std::cos(rotation)), s = std::abs(std::sin(rotation));
    const double d = c * c - s * s;
    if (std::abs(d) < kSingular)
        return finiteOr(W / (c + s), finiteOr(W, 0));
    return finiteOr((W * c - H * s) / d, finiteOr(W, 0));
}

double GameUtils::heightAfterRot(double W, double H, double rotation) {
    if (!std::isfinite(rotation))
        return finiteOr(H, 0);
    const double c = std::abs(std::cos(rotation)), s = std::abs(std::sin(rotation));
    // The sign is opposite to the width's divisor because h is isolated by W*s - H*c; in the same
    // example -25 / -0.5 gives 50.
    const double d = s * s - c * c;
    if (std::abs(d) < kSingular)
        return finiteOr(H / (c + s), finiteOr(H, 0));
    return finiteOr((W * s - H * c) / d, finiteOr(H, 0));
}

double GameUtils::getWidthAfterRot(const display::DisplayObject& o) {
    return widthAfterRot(o.width(), o.height(), o.rotation());
}

double GameUtils::getHeightAfterRot(const display::DisplayObject& o) {
    return heightAfterRot(o.width(), o.height(), o.rotation());
}

display::Point& GameUtils::roundPoint(display::Point& p) {
    p.x = std::floor(p.x + 0.5f);
    p.y = std::floor(p.y + 0.5f);
    return p;
}

double GameUtils::getRadiansByDegree(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}
