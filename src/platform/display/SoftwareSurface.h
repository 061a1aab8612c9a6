#pragma once

#include <cstdint>

#include "platform/base/Bitmap.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform::display {

// SDL's software renderer drawing into a memory surface (RGBA, no window): for headless runs, tests
// and benchmarks. valid() is false (with a log line) when SDL could not make it.
class SoftwareSurface {
  public:
    SoftwareSurface(int width, int height);
    ~SoftwareSurface();
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel as 0xRRGGBBAA; 0 outside the surface.
    std::uint32_t pixel(int x, int y) const;
    platform::Bitmap toImage() const;

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace platform::display
