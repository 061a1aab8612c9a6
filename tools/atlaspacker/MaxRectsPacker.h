#pragma once

#include <optional>
#include <vector>

#include "Trim.h"

namespace atlaspacker {

// Max-rects bin packing (best short side fit) of rectangles into one bin of a fixed size.
// Placed rectangles never overlap and keep at least `padding` pixels between each other.
class MaxRectsPacker {
  public:
    MaxRectsPacker(int binWidth, int binHeight, int padding);

    // The place of a width x height rectangle, or nothing when it does not fit.
    std::optional<PixelRect> insert(int width, int height);

  private:
    void split(const PixelRect& used);
    void prune();

    int padding_;
    std::vector<PixelRect> free_;
};

}  // namespace atlaspacker
