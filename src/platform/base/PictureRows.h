#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Where a picture goes as it decodes, band of rows by band of rows, so that no whole copy of it is ever
// held beside the place it goes to (Loader::loadPictureRows). Called on the main thread only.
class PictureRows {
  public:
    virtual ~PictureRows() = default;
    // On the thread that decodes, as soon as the picture's size is known and before begin(): a chance to
    // get ready for it there rather than on the main thread (the memory the rows go to). What it returns
    // is kept until begin() has run. Must touch nothing that the main thread uses; by default nothing.
    virtual std::shared_ptr<void> prepare(int width, int height) const {
        (void)width;
        (void)height;
        return nullptr;
    }
    // Once, first, with the picture's size; false refuses the picture (no rows follow).
    virtual bool begin(int width, int height) = 0;
    // The next `count` rows from row `y` on, top row first, each width * 4 bytes of straight-alpha RGBA.
    virtual void rows(int y, int count, const std::uint8_t* rgba) = 0;
};

}  // namespace platform
