/*
 * Finds the tight box around the visible pixels in one pass, widening four edges that begin inside
 * out.
 */
#include "Trim.h"

#include <algorithm>

namespace atlaspacker {

PixelRect Trim::opaqueBounds(const Raster& raster) {
    int left = raster.width;
    int right = -1;
    int top = raster.height;
    int bottom = -1;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            if (raster.alphaAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No visible pixel was met; min keeps an empty picture's box empty.
    if (right < 0) {
        return PixelRect{0, 0, std::min(1, raster.width), std::min(1, raster.height)};
    }
    // Both edges are inclusive: columns 3 to 5 are 3 wide.
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace atlaspacker
