#pragma once

namespace platform::web {

// Makes SDL draw into the page's canvas (WebGL, or its 2D context when the page has no WebGL) and play
// through the page's Web Audio, and read the keyboard on the canvas only, so the rest of the page keeps
// its keys. Call before SDL starts.
void selectBrowserSdlDrivers();

}  // namespace platform::web
