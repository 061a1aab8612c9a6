#pragma once

#include <string>

namespace platform {

// Hands a checked address to the system's opener: xdg-open on the desktop, a new browser tab in the web
// build. False (with a log line) when it could not be handed over. openUrl() calls it.
bool openWithSystem(const std::string& url);

}  // namespace platform
