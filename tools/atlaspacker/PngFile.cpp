#include "PngFile.h"

#include <libimagequant.h>
#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

namespace atlaspacker {

namespace {

struct AttrDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultDeleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};
struct SpngDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

struct Paletted {
    std::vector<liq_color> colours;     // translucent entries first, so the transparency chunk is short
    std::vector<std::uint8_t> indices;  // one per pixel
};

// 256 colours for the picture, or nothing when they cannot reach the quality asked for.
std::optional<Paletted> quantise(const StraightRgba& rgba, const PngOptions& options) {
    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_speed(attr.get(), options.speed) != LIQ_OK ||
        liq_set_quality(attr.get(), options.minQuality, 100) != LIQ_OK) {
        throw std::runtime_error("cannot set up the colour quantiser");
    }
    std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(attr.get(), rgba.bytes.data(), rgba.width, rgba.height, 0.0));
    if (!image) {
        throw std::runtime_error("the colour quantiser does not take the picture");
    }
    liq_result* raw = nullptr;
    const liq_error error = liq_image_quantize(image.get(), attr.get(), &raw);
    if (error == LIQ_QUALITY_TOO_LOW) {
        return std::nullopt;
    }
    if (error != LIQ_OK || raw == nullptr) {
        throw std::runtime_error("cannot choose the colours of the picture");
    }
    std::unique_ptr<liq_result, ResultDeleter> result(raw);
    liq_set_dithering_level(result.get(), options.dithering);
    std::vector<std::uint8_t> mapped(rgba.bytes.size() / 4);
    if (liq_write_remapped_image(result.get(), image.get(), mapped.data(), mapped.size()) != LIQ_OK) {
        throw std::runtime_error("cannot map the picture to its colours");
    }
    // The palette is final only after the remapping.
    const liq_palette* palette = liq_get_palette(result.get());
    std::vector<unsigned> order(palette->count);
    for (unsigned i = 0; i < palette->count; ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        return palette->entries[a].a < 255 && palette->entries[b].a == 255;
    });
    Paletted out;
    std::array<std::uint8_t, 256> newIndex{};
    for (unsigned k = 0; k < order.size(); ++k) {
        out.colours.push_back(palette->entries[order[k]]);
        newIndex[order[k]] = static_cast<std::uint8_t>(k);
    }
    for (std::uint8_t& index : mapped) {
        index = newIndex[index];
    }
    out.indices = std::move(mapped);
    return out;
}

// One encoding of the picture with the given row filters.
std::string encode(int width, int height, std::uint8_t colourType, const std::vector<std::uint8_t>& data,
                   const spng_plte* plte, const spng_trns* trns, int filters) {
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        throw std::runtime_error("out of memory");
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = colourType;
    int error = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (!error)
        error = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
    if (!error)
        error = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, filters);
    if (!error)
        error = spng_set_ihdr(ctx.get(), &ihdr);
    if (!error && plte)
        error = spng_set_plte(ctx.get(), const_cast<spng_plte*>(plte));
    if (!error && trns)
        error = spng_set_trns(ctx.get(), const_cast<spng_trns*>(trns));
    if (!error)
        error = spng_encode_image(ctx.get(), data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t size = 0;
    void* buffer = error ? nullptr : spng_get_png_buffer(ctx.get(), &size, &error);
    if (error || !buffer) {
        throw std::runtime_error(std::string("cannot encode PNG: ") + spng_strerror(error));
    }
    std::string bytes(static_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string encodePaletted(const StraightRgba& rgba, const Paletted& picture) {
    spng_plte plte{};
    spng_trns trns{};
    plte.n_entries = static_cast<std::uint32_t>(picture.colours.size());
    for (std::size_t i = 0; i < picture.colours.size(); ++i) {
        const liq_color& c = picture.colours[i];
        plte.entries[i] = spng_plte_entry{c.r, c.g, c.b, 255};
        trns.type3_alpha[i] = c.a;
        if (c.a < 255) {
            trns.n_type3_entries = static_cast<std::uint32_t>(i + 1);
        }
    }
    const spng_trns* withAlpha = trns.n_type3_entries > 0 ? &trns : nullptr;
    // Dithered palette rows usually pack best unfiltered; flat areas like a filter. Keep the smaller.
    std::string plain = encode(rgba.width, rgba.height, SPNG_COLOR_TYPE_INDEXED, picture.indices, &plte,
                               withAlpha, SPNG_FILTER_CHOICE_NONE);
    std::string filtered = encode(rgba.width, rgba.height, SPNG_COLOR_TYPE_INDEXED, picture.indices, &plte,
                                  withAlpha, SPNG_FILTER_CHOICE_ALL);
    return filtered.size() < plain.size() ? filtered : plain;
}

std::string encodeTrueColour(const StraightRgba& rgba) {
    const bool opaque = [&] {
        for (std::size_t i = 3; i < rgba.bytes.size(); i += 4) {
            if (rgba.bytes[i] != 255) {
                return false;
            }
        }
        return true;
    }();
    if (!opaque) {
        return encode(rgba.width, rgba.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, rgba.bytes, nullptr, nullptr,
                      SPNG_FILTER_CHOICE_ALL);
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.bytes.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.bytes.size(); i += 4) {
        rgb.insert(rgb.end(), rgba.bytes.begin() + i, rgba.bytes.begin() + i + 3);
    }
    return encode(rgba.width, rgba.height, SPNG_COLOR_TYPE_TRUECOLOR, rgb, nullptr, nullptr,
                  SPNG_FILTER_CHOICE_ALL);
}

}  // namespace

StraightRgba toStraightRgba(const Raster& raster) {
    StraightRgba out;
    out.width = raster.width;
    out.height = raster.height;
    out.bytes.resize(raster.pixels.size() * 4);
    std::uint8_t* to = out.bytes.data();
    for (std::uint32_t pixel : raster.pixels) {
        const unsigned a = pixel >> 24;
        if (a != 0) {
            auto straight = [a](unsigned c) {
                return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
            };
            to[0] = straight((pixel >> 16) & 0xffu);
            to[1] = straight((pixel >> 8) & 0xffu);
            to[2] = straight(pixel & 0xffu);
            to[3] = static_cast<std::uint8_t>(a);
        }
        to += 4;
    }
    return out;
}

std::string encodePng(const Raster& raster, const PngOptions& options) {
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.pixels.size() != static_cast<std::size_t>(raster.width) * raster.height) {
        throw std::runtime_error("empty picture");
    }
    const StraightRgba rgba = toStraightRgba(raster);
    if (auto paletted = quantise(rgba, options)) {
        return encodePaletted(rgba, *paletted);
    }
    return encodeTrueColour(rgba);
}

}  // namespace atlaspacker
