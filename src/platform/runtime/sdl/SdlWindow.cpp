/*
 * Creates the window and its renderer, stepping down from accelerated with vsync to plain software
 * until one works. The constructor goes in a fixed order: driver hints, video subsystem, size,
 * window, renderer. A failing step undoes the earlier ones before it throws, since the destructor
 * does not run for an object whose constructor threw. Drawing and the size queries then go through
 * the renderer.
 */
#include "platform/runtime/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/runtime/NativeStage.h"

namespace platform {

namespace {
// SDL counts initialisations per subsystem, so each successful start with this mask needs one quit
// with the same mask.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

void SdlWindow::fitSize(int usableW, int usableH, double fitHeight, int& w, int& h) {
    const double aspect = double(NativeStage::kDesignWidth) / NativeStage::kDesignHeight;
    // Written as a negation so that NaN also falls back to the full height.
    if (!(fitHeight > 0) || fitHeight > 1)
        fitHeight = 1;
    double hh = std::floor(std::max(usableH, 1) * fitHeight);
    double ww = std::round(hh * aspect);
    if (ww > usableW && usableW > 0) {
        ww = usableW;
        hh = std::floor(ww / aspect);
    }
    w = std::max(1, static_cast<int>(ww));
    h = std::max(1, static_cast<int>(hh));
}

SdlWindow::SdlWindow(const SdlWindowOptions& options) : headless_(options.headless) {
    if (headless_) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // A plain memory framebuffer: no GL context (and no GPU driver loaded) behind the window.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        // Only the drivers of a real screen, tried where one can be: SDL would otherwise fall back to
        // its offscreen driver, and a windowing system that is not there would print its own errors.
        std::string drivers;
        // With only DISPLAY set the list is "x11,KMSDRM"; SDL tries the names in order. A driver
        // already chosen by hint or environment never gets here.
        if (SDL_getenv("DISPLAY"))
            drivers += "x11,";
        if (SDL_getenv("WAYLAND_DISPLAY"))
            drivers += "wayland,";
        drivers += "KMSDRM";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        throw SdlError(SdlError::Kind::NoDisplay,
                       std::string("no display available (") + SDL_GetError() + ")");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // A screenless driver can still be in use here when the environment asked for it; a window
    // nobody can see is treated as no display.
    const bool screenless =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (!headless_ && screenless) {
        SDL_QuitSubSystem(kSubsystems);
        throw SdlError(SdlError::Kind::NoDisplay,
                       std::string("no display available (video driver ") + driver + ")");
    }
    int w = NativeStage::kDesignWidth;
    int h = NativeStage::kDesignHeight;
    SDL_Rect usable{};
    // Without a screen the window keeps the design size; with one it is fitted to the usable area.
    if (!headless_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        fitSize(usable.w, usable.h, options.fitHeight, w, h);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        // Copied before the subsystem is shut down, because later SDL calls may replace the error
        // text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        throw SdlError(SdlError::Kind::NoWindow, "cannot create the window (" + why + ")");
    }
    // A real window presents in step with the display's refresh, so a picture never tears.
    if (!headless_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Second try without vsync, for a driver that refuses only that.
    if (!renderer_ && !headless_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        if (!headless_)
            log("runtime",
                std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        // Reached directly when headless, as no accelerated renderer was tried. Otherwise software
        // is tried with vsync first, then without.
        renderer_ = SDL_CreateRenderer(
            window_, -1,
            headless_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_ && !headless_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (!renderer_) {
        const std::string why = SDL_GetError();
        // Undone in reverse order of creation: window first, then the subsystem.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(kSubsystems);
        throw SdlError(SdlError::Kind::NoRenderer, "cannot create a renderer (" + why + ")");
    }
}

double SdlWindow::presentRefreshHz() const {
    SDL_RendererInfo info{};
    // Asks the renderer what it really got, since the vsync flag depends on which of the attempts
    // succeeded.
    if (headless_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC))
        return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;  // a display that does not say
}

// The renderer draws into the window and both need the video subsystem, hence this order.
SdlWindow::~SdlWindow() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

int SdlWindow::width() const {
    int w = 0;
    int h = 0;
    // The renderer's output size is in pixels, which can differ from the window size on a
    // high-density display.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::uint32_t SdlWindow::windowId() const {
    return SDL_GetWindowID(window_);
}

// Leaves the renderer's draw colour changed to the given one, at full opacity.
void SdlWindow::clear(unsigned char r, unsigned char g, unsigned char b) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace platform
