/*
 * Sets SDL's video and audio driver hints at override priority, which outranks the environment
 * variables.
 */
#include "platform/runtime/sdl/SdlDrivers.h"

#include <SDL.h>

namespace platform {

void selectHeadlessSdlDrivers() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

}  // namespace platform
