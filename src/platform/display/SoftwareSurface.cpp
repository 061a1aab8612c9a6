/*
 * Pairs a memory surface with an SDL software renderer that draws into it, and reads the result
 * back as single pixels or as a whole image.
 */
#include "platform/display/SoftwareSurface.h"

#include <SDL.h>

#include <cstring>

#include "platform/base/Log.h"

namespace platform::display {

SoftwareSurface::SoftwareSurface(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        platform::log("display", std::string("Error. Software surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        platform::log("display", std::string("Error. Software renderer: ") + SDL_GetError());
}

SoftwareSurface::~SoftwareSurface() {
    // The renderer draws into the surface, so it goes first; either may be null after a failed
    // constructor.
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

std::uint32_t SoftwareSurface::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    // RGBA32 means the bytes lie as R, G, B, A whatever the machine's byte order, so they are read
    // singly: 12 34 56 FF (hex) gives 0x123456FF.
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) +
                    static_cast<std::size_t>(y) * surface_->pitch + static_cast<std::size_t>(x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

platform::Bitmap SoftwareSurface::toImage() const {
    platform::Bitmap img;
    if (!surface_)
        return img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    // Copied row by row because the surface's pitch may exceed width * 4, while the image has no
    // padding between rows.
    for (int row = 0; row < height_; ++row) {
        std::memcpy(&img.rgba[static_cast<std::size_t>(row) * width_ * 4],
                    static_cast<const std::uint8_t*>(surface_->pixels) +
                        static_cast<std::size_t>(row) * surface_->pitch,
                    static_cast<std::size_t>(width_) * 4);
    }
    return img;
}

}  // namespace platform::display
