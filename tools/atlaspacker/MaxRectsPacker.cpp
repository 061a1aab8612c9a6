#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>

namespace atlaspacker {

namespace {

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool intersects(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Every rectangle is padded on its right and bottom; the bin grows by the same amount, so the
// padding never costs room at the page's own right and bottom edges.
MaxRectsPacker::MaxRectsPacker(int binWidth, int binHeight, int padding) : padding_(padding) {
    free_.push_back(PixelRect{0, 0, binWidth + padding, binHeight + padding});
}

std::optional<PixelRect> MaxRectsPacker::insert(int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const int w = width + padding_;
    const int h = height + padding_;
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    std::optional<PixelRect> best;
    for (const PixelRect& f : free_) {
        if (f.width >= w && f.height >= h) {
            int leftoverW = f.width - w;
            int leftoverH = f.height - h;
            int shortSide = std::min(leftoverW, leftoverH);
            int longSide = std::max(leftoverW, leftoverH);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                bestShort = shortSide;
                bestLong = longSide;
                best = PixelRect{f.x, f.y, w, h};
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    split(*best);
    prune();
    return PixelRect{best->x, best->y, width, height};
}

void MaxRectsPacker::split(const PixelRect& used) {
    std::vector<PixelRect> next;
    next.reserve(free_.size() + 4);
    for (const PixelRect& f : free_) {
        if (!intersects(f, used)) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x) {
            next.push_back(PixelRect{f.x, f.y, used.x - f.x, f.height});
        }
        if (used.x + used.width < f.x + f.width) {
            int x = used.x + used.width;
            next.push_back(PixelRect{x, f.y, f.x + f.width - x, f.height});
        }
        if (used.y > f.y) {
            next.push_back(PixelRect{f.x, f.y, f.width, used.y - f.y});
        }
        if (used.y + used.height < f.y + f.height) {
            int y = used.y + used.height;
            next.push_back(PixelRect{f.x, y, f.width, f.y + f.height - y});
        }
    }
    free_ = std::move(next);
}

void MaxRectsPacker::prune() {
    std::vector<bool> gone(free_.size(), false);
    for (std::size_t i = 0; i < free_.size(); ++i) {
        for (std::size_t j = 0; j < free_.size() && !gone[i]; ++j) {
            if (i == j || gone[j]) {
                continue;
            }
            // Of two equal rectangles keep the first.
            if (contains(free_[j], free_[i]) && (free_[i] != free_[j] || j < i)) {
                gone[i] = true;
            }
        }
    }
    std::vector<PixelRect> kept;
    for (std::size_t i = 0; i < free_.size(); ++i) {
        if (!gone[i]) {
            kept.push_back(free_[i]);
        }
    }
    free_ = std::move(kept);
}

}  // namespace atlaspacker
