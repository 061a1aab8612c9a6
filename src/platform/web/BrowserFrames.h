#pragma once

namespace platform {
class MainLoop;
}

namespace platform::web {

// Hands the main loop to the browser: from now on its frames run from requestAnimationFrame, paced by a
// FramePacer (platform/web/FramePacer.h), until the loop has a quit request. Returns at once; the page keeps
// running (the program's objects must outlive this call).
void runOnAnimationFrames(MainLoop& loop);

}  // namespace platform::web
