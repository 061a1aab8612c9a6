#pragma once

#include "Raster.h"

namespace atlaspacker {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding every pixel of a picture that is not fully transparent.
// A wholly transparent picture gives its top-left pixel (1 x 1), so that every picture keeps a
// region; its frame still records the full size.
class Trim {
  public:
    static PixelRect opaqueBounds(const Raster& raster);
};

}  // namespace atlaspacker
