/*
 * Draws SVG text into a premultiplied ARGB32 picture and saves such a picture as a PNG file.
 * Parsing and drawing go through librsvg; cairo draws straight into the pixel vector, so the
 * finished picture is never copied out of a surface. Saving encodes the whole file in memory first
 * and opens the target only once that has worked. Failures of librsvg and cairo are turned into
 * std::runtime_error with a readable reason.
 */
#include "Raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "PngFile.h"

namespace atlaspacker {

namespace {

struct GObjectDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of the error: the message is copied before g_error_free releases it. A null
// error gives "unknown error".
std::string takeError(GError* error) {
    std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

}  // namespace

Raster Raster::fromSvg(const std::string& svgText, double scale) {
    // The negated comparison also refuses NaN, for which every comparison is false; infinity is
    // left to isfinite.
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        throw std::runtime_error("scale must be a positive number");
    }
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error));
    if (!handle) {
        throw std::runtime_error("not a valid SVG: " + takeError(error));
    }
    gdouble docWidth = 0;
    gdouble docHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &docWidth, &docHeight) || docWidth <= 0 ||
        docHeight <= 0) {
        throw std::runtime_error("the SVG needs a width and a height in pixels on its root element");
    }
    // The small subtraction keeps rounding noise from adding a pixel: 100 * 1.1 is slightly above
    // 110 in floating point and would otherwise round up to 111.
    const int width = static_cast<int>(std::ceil(docWidth * scale - 1e-6));
    const int height = static_cast<int>(std::ceil(docHeight * scale - 1e-6));
    if (width > 8192 || height > 8192) {
        throw std::runtime_error("picture larger than 8192 pixels");
    }

    Raster raster(width, height);
    // The surface borrows the vector's memory, so the vector must not be resized while the surface
    // lives.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(raster.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != width * 4) {
        throw std::runtime_error("cannot make a drawing surface");
    }
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0.0, 0.0, docWidth * scale, docHeight * scale};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        throw std::runtime_error("cannot draw the SVG: " + takeError(error));
    }
    // Finishes any drawing cairo still holds back before the pixels are read directly.
    cairo_surface_flush(surface.get());
    return raster;
}

void Raster::writePng(const std::string& path) const {
    std::string bytes;
    try {
        bytes = encodePng(*this);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // too.
    if (!file.flush()) {
        throw std::runtime_error(path + ": cannot write PNG");
    }
}

}  // namespace atlaspacker
