#pragma once

#include <string>

struct SDL_Renderer;

namespace platform::display {

// Writes what the renderer's output holds now as a PNG file: call it after the stage rendered the
// frame and before the frame is presented. False (with a log line) when it cannot be read or written.
bool writeScreenshot(SDL_Renderer* renderer, const std::string& path);

}  // namespace platform::display
