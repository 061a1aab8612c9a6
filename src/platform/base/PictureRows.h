#pragma once

#include <cstdint>

namespace platform {

// Where a picture goes as it decodes, band of rows by band of rows, so that no whole copy of it is ever
// held beside the place it goes to (Loader::loadPictureRows). Called on the main thread only.
class PictureRows {
  public:
    virtual ~PictureRows() = default;
    // Once, first, with the picture's size; false refuses the picture (no rows follow).
    virtual bool begin(int width, int height) = 0;
    // The next `count` rows from row `y` on, top row first, each width * 4 bytes of straight-alpha RGBA.
    virtual void rows(int y, int count, const std::uint8_t* rgba) = 0;
};

}  // namespace platform
