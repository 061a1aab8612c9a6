#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace atlaspacker {

// A picture in cairo's ARGB32 layout: one native-endian 32-bit word per pixel, alpha in the top
// byte, colour premultiplied by alpha, rows packed without padding.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Raster() = default;
    Raster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0u) {}

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t alphaAt(int x, int y) const { return static_cast<std::uint8_t>(at(x, y) >> 24); }

    // Rasterises SVG text at the given scale (1 = one SVG pixel per output pixel). The output
    // size is the document's width and height times the scale, rounded up. Throws
    // std::runtime_error when the text is not a valid SVG or has no size.
    static Raster fromSvg(const std::string& svgText, double scale);

    // Writes the picture as a PNG file, in 256 colours where they hold it (see PngFile.h). Throws
    // std::runtime_error naming the file when it cannot.
    void writePng(const std::string& path) const;
};

}  // namespace atlaspacker
