#pragma once

#include "platform/runtime/PlatformProfile.h"

namespace platform::web {

// The profile of the web build inside a page: player type "PlugIn" (the web road), version
// "WEB 1,0,0,0", the browser's platform as the OS name, the page's language (navigator.language, "en"
// when it has none) and the given canvas size.
PlatformProfile webProfile(int screenW, int screenH);

}  // namespace platform::web
