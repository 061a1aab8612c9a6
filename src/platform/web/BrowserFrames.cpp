#include "platform/web/BrowserFrames.h"

#include <emscripten.h>

#include "platform/base/Log.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"
#include "platform/web/FramePacer.h"

namespace platform::web {

namespace {

struct Driven {
    MainLoop* loop = nullptr;
    FramePacer pacer;
};

void animationFrame(void* arg) {
    auto* driven = static_cast<Driven*>(arg);
    MainLoop& loop = *driven->loop;
    if (loop.quitRequested()) {
        emscripten_cancel_main_loop();
        log("runtime", "the main loop stopped");
        return;
    }
    if (driven->pacer.due(loop.clock().nowMs(), loop.stage().frameRate()))
        loop.runFrame();
}

}  // namespace

void runOnAnimationFrames(MainLoop& loop) {
    static Driven driven;
    driven.loop = &loop;
    driven.pacer = FramePacer{};
    // 0 frames per second: the browser's requestAnimationFrame paces the calls. No simulated infinite
    // loop: the caller returns and keeps its objects alive itself.
    emscripten_set_main_loop_arg(&animationFrame, &driven, 0, 0);
}

}  // namespace platform::web
