/*
 * Sets the hints that choose SDL's browser drivers; override priority makes the first two win over
 * environment variables.
 */
#include "platform/web/BrowserSdl.h"

#include <SDL.h>

namespace platform::web {

void selectBrowserSdlDrivers() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "emscripten", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "emscripten", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

}  // namespace platform::web
