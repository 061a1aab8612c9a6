/*
 * Makes one-colour bitmaps and textures for the display tests, and splits packed 0xRRGGBBAA pixels
 * into channels so that drawn results can be checked.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Bitmap.h"
#include "platform/display/Texture.h"

namespace display_test {

// A picture of one colour (0xRRGGBBAA).
inline platform::Bitmap solidImage(int w, int h, std::uint32_t rgba) {
    platform::Bitmap img;
    img.width = w;
    img.height = h;
    // Widening w first makes the whole product std::size_t arithmetic, so it cannot overflow int.
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        // Bytes are stored in the order red, green, blue, alpha: 0xFF000080 becomes 255, 0, 0,
        // 128.
        img.rgba[i] = static_cast<std::uint8_t>(rgba >> 24);
        img.rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        img.rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        img.rgba[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return img;
}

inline std::shared_ptr<platform::display::Texture> solidTexture(int w, int h,
                                                                std::uint32_t rgba = 0xFFFFFFFF) {
    return platform::display::Texture::fromImage(solidImage(w, h, rgba));
}

// The cast keeps the low eight bits after the shift, so 0x11223344 gives 0x11 here, 0x22 for green
// and 0x33 for blue.
inline std::uint8_t red(std::uint32_t rgba) {
    return static_cast<std::uint8_t>(rgba >> 24);
}
inline std::uint8_t green(std::uint32_t rgba) {
    return static_cast<std::uint8_t>(rgba >> 16);
}
inline std::uint8_t blue(std::uint32_t rgba) {
    return static_cast<std::uint8_t>(rgba >> 8);
}

}  // namespace display_test
