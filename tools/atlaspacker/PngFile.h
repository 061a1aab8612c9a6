#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Raster.h"

namespace atlaspacker {

// How pictures are stored. The art is flat colour with soft gradients, so 256 colours chosen per
// picture (libimagequant) hold it at about a third of the true-colour file. The dithering keeps the
// skies and glows free of bands; at half strength the wide backgrounds still band, at full strength
// the grain costs a tenth more file for no visible gain.
struct PngOptions {
    // The least quality (libimagequant's 0..100 scale) a palette must reach; a picture whose
    // colours it cannot reach is written in true colour instead, losslessly.
    int minQuality = 60;
    // 0 = plain nearest colour (bands on gradients), 1 = full Floyd-Steinberg error diffusion.
    float dithering = 0.75f;
    // libimagequant's speed, 1 (best palette) to 10.
    int speed = 3;
};

// A picture with straight (not premultiplied) 8-bit red, green, blue and alpha per pixel, rows packed.
struct StraightRgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

// Undoes cairo's premultiplication. Fully transparent pixels all become 0, 0, 0, 0.
StraightRgba toStraightRgba(const Raster& raster);

// The picture as the bytes of a PNG file: 8-bit palette with a transparency chunk when a palette
// reaches options.minQuality, else 8-bit RGBA (RGB when every pixel is opaque). Throws
// std::runtime_error when the picture is empty or cannot be encoded.
std::string encodePng(const Raster& raster, const PngOptions& options = {});

}  // namespace atlaspacker
