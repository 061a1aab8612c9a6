#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A decoded picture in memory: tightly packed 8-bit RGBA rows, top row first, straight (not
// premultiplied) alpha. Loaders produce it; the display layer turns it into textures.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
};

}  // namespace platform
