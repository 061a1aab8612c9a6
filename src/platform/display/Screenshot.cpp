/*
 * Copies the renderer's current pixels into a temporary surface of the output size and has
 * SDL_image encode that as a PNG, stopping at the first step that fails.
 */
#include "platform/display/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/base/Log.h"

namespace platform::display {

bool writeScreenshot(SDL_Renderer* renderer, const std::string& path) {
    if (!renderer) {
        platform::log("display", "Error. Screenshot: no renderer");
        return false;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        platform::log("display", std::string("Error. Screenshot: no output size: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        platform::log("display", std::string("Error. Screenshot: ") + SDL_GetError());
        return false;
    }
    // The surface and the read share one pixel format and the surface's own pitch, so the rows
    // land where IMG_SavePNG looks for them.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) {
        platform::log("display", std::string("Error. Screenshot: cannot read the frame: ") + SDL_GetError());
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        platform::log("display", "Error. Screenshot: cannot write '" + path + "': " + IMG_GetError());
        ok = false;
    }
    // Reached after a failed read or write too, so the surface does not leak.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace platform::display
