#include "platform/web/BrowserFrames.h"

#include <emscripten.h>

#include "platform/base/Log.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/Stage.h"

namespace platform::web {

bool FramePacer::due(double nowMs, double rate) {
    const double interval = rate > 0 ? 1000.0 / rate : kIdleIntervalMs;
    if (nextDueMs_ < 0 || nowMs - nextDueMs_ > 4 * interval) {
        // The first frame, or far behind (a hidden tab, a debugger): start again from now.
        nextDueMs_ = nowMs + interval;
        return true;
    }
    if (nowMs + interval / 2 < nextDueMs_)
        return false;
    nextDueMs_ += interval;
    return true;
}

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
