/*
 * Encodes rasters with encodePng, decodes the bytes again with libspng and compares the two. A
 * Raster holds premultiplied colours while a PNG holds straight ones, so the comparison is made
 * against toStraightRgba of the source. The tests cover both results of the encoder: a palette
 * file, which may differ slightly from the source, and a true-colour file, which must match it
 * byte for byte.
 */
#include "PngFile.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Raster.h"

using namespace atlaspacker;

namespace {

// The pixels are four bytes each, row by row, whatever layout the file used, so colourType is the
// only trace of how it was stored. Its initial -1 is not a PNG colour type.
struct Decoded {
    int colourType = -1;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The file read back the way the game's loader reads it: any PNG layout to straight RGBA8.
Decoded decode(const std::string& png) {
    Decoded out;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_ihdr ihdr{};
    std::size_t size = 0;
    // Each later call runs only while error is still 0, so the first failure is the one reported.
    int error = spng_set_png_buffer(ctx, png.data(), png.size());
    if (!error)
        error = spng_get_ihdr(ctx, &ihdr);
    if (!error)
        error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    if (!error) {
        out.rgba.resize(size);
        // An indexed PNG keeps its alpha in the tRNS chunk. Without SPNG_DECODE_TRNS that chunk
        // would be ignored and the pixels would come back opaque.
        error = spng_decode_image(ctx, out.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    // Freed before the error is thrown, so that a failed decode does not leak the context.
    spng_ctx_free(ctx);
    if (error)
        throw std::runtime_error(spng_strerror(error));
    out.colourType = ihdr.color_type;
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    return out;
}

// Packs alpha into the top byte, then red, green and blue. Adding 127 rounds the division to the
// nearest value: c = 150 and a = 100 give 15127 / 255 = 59, where plain truncation of 15000 / 255
// would give 58.
std::uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    auto p = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (p(r) << 16) | (p(g) << 8) | p(b);
}

// Art-like: a transparent border, a disc with a soft translucent rim, a two-colour gradient inside.
Raster artLike(int size) {
    Raster r(size, size);
    const double c = size / 2.0, radius = size * 0.4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre, hence the 0.5.
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            // The clamp fades the last pixel of the edge and the factor makes the outer 3 pixels
            // translucent. At size 128 the radius is 51.2: alpha is 255 up to 48.2, then 153 up to
            // 50.2, then falls to 0 at 51.2.
            const double cover = std::clamp(radius - d, 0.0, 1.0) * (d > radius - 3 ? 0.6 : 1.0);
            const unsigned a = static_cast<unsigned>(std::lround(cover * 255));
            r.pixels[static_cast<std::size_t>(y) * size + x] =
                premultiplied(230 - x / 4, 120 + y / 3, 40 + (x + y) / 6, a);
        }
    }
    return r;
}

TEST(AtlasPackerPng, ArtIsStoredInAPaletteCloseToTheSource) {
    const Raster source = artLike(128);
    const std::string png = encodePng(source);
    const Decoded back = decode(png);
    ASSERT_EQ(back.width, 128);
    ASSERT_EQ(back.height, 128);
    EXPECT_EQ(back.colourType, SPNG_COLOR_TYPE_INDEXED);
    const StraightRgba expected = toStraightRgba(source);
    double sumError = 0;
    int worst = 0, opaque = 0;
    for (std::size_t i = 0; i < expected.bytes.size(); i += 4) {
        const int a = expected.bytes[i + 3];
        // Cut-out edges stay exact: what is fully transparent or opaque stays so.
        if (a == 0 || a == 255) {
            ASSERT_EQ(back.rgba[i + 3], a) << "pixel " << i / 4;
        }
        // Colour is compared on opaque pixels only. At low alpha the premultiplied bytes have few
        // levels left, so the straight colour recovered from them is coarse before any palette is
        // involved.
        if (a == 255) {
            ++opaque;
            for (int k = 0; k < 3; ++k) {
                const int e = std::abs(back.rgba[i + k] - expected.bytes[i + k]);
                sumError += e;
                worst = std::max(worst, e);
            }
        }
    }
    // Guards the division below and shows that the loop compared something.
    ASSERT_GT(opaque, 0);
    EXPECT_LT(sumError / (3.0 * opaque), 2.0);
    EXPECT_LE(worst, 16);
}

TEST(AtlasPackerPng, DitheringKeepsAGradientsLocalMeanWhereNearestColoursBand) {
    // Far more colours than a palette holds: red along x, blue along y.
    Raster source(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            source.pixels[static_cast<std::size_t>(y) * 256 + x] = premultiplied(x, 128, y, 255);
    // The mean error of 8 x 8 blocks' averages: what the eye sees of a gradient, the grain too fine to see.
    auto blockError = [&](float dithering) {
        // Both runs must really go through a palette. A lossless file would give an error of 0 for
        // both, and the final check, dithered below half of banded, would then fail.
        PngOptions options;
        options.minQuality = 0;
        options.speed = 10;
        options.dithering = dithering;
        const Decoded back = decode(encodePng(source, options));
        double sum = 0;
        for (int by = 0; by < 256; by += 8) {
            for (int bx = 0; bx < 256; bx += 8) {
                // Differences are summed with their signs, so grain of +5 and -5 cancels to 0
                // within a block, while a band that is 3 too high throughout still counts as 3.
                // Taking the absolute value per pixel would penalise the dithering itself.
                double red = 0, blue = 0;
                for (int y = by; y < by + 8; ++y) {
                    for (int x = bx; x < bx + 8; ++x) {
                        const std::size_t i = (static_cast<std::size_t>(y) * 256 + x) * 4;
                        red += back.rgba[i] - x;
                        blue += back.rgba[i + 2] - y;
                    }
                }
                sum += std::abs(red / 64) + std::abs(blue / 64);
            }
        }
        // There are 32 x 32 blocks with two channels each, so this is the mean error of a block
        // average in colour levels.
        return sum / (2 * 32 * 32);
    };
    const double banded = blockError(0.0f);
    const double dithered = blockError(PngOptions{}.dithering);
    EXPECT_LT(dithered, 1.0);
    EXPECT_LT(dithered, banded / 2) << "banded " << banded;
}

TEST(AtlasPackerPng, PicturesAPaletteCannotHoldStayLosslessTrueColour) {
    // Noise: no 256 colours come near it.
    struct Case {
        const char* what;
        bool translucent;
        int colourType;
    };
    const Case cases[] = {
        {"opaque", false, SPNG_COLOR_TYPE_TRUECOLOR},
        {"translucent", true, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
    };
    for (const Case& c : cases) {
        Raster source(64, 48);
        std::uint32_t seed = 12345;
        for (std::uint32_t& pixel : source.pixels) {
            seed = seed * 1664525u + 1013904223u;
            // Setting the lowest bit keeps alpha at 1 or more, so no pixel of the translucent
            // picture is fully clear.
            const unsigned a = c.translucent ? (seed >> 24 | 1u) : 255u;
            pixel = premultiplied(seed & 0xff, (seed >> 8) & 0xff, (seed >> 16) & 0xff, a);
        }
        const Decoded back = decode(encodePng(source));
        EXPECT_EQ(back.colourType, c.colourType) << c.what;
        // Exact equality is possible because the expected bytes are derived from the premultiplied
        // source. The colours before premultiplication could not be recovered exactly.
        EXPECT_EQ(back.rgba, toStraightRgba(source).bytes) << c.what;
    }
}

TEST(AtlasPackerPng, StraightColoursUndoThePremultiplication) {
    Raster r(3, 1);
    // The first pixel has alpha 128 and red 128, which gives 128 * 255 / 128 = 255. The clear
    // pixel must come out as zeros without a division by its alpha.
    r.pixels = {0x80800000u, 0x00000000u, 0xff10ff20u};  // half-transparent red, clear, opaque
    const StraightRgba s = toStraightRgba(r);
    EXPECT_EQ(s.bytes, (std::vector<std::uint8_t>{255, 0, 0, 128, 0, 0, 0, 0, 0x10, 0xff, 0x20, 255}));
    EXPECT_THROW(encodePng(Raster{}), std::runtime_error);
}

}  // namespace
