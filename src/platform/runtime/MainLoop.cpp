#include "platform/runtime/MainLoop.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Loader.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/Timer.h"

namespace platform {

MainLoop::MainLoop(Clock& clock, NativeStage& stage, MainQueue& queue)
    : clock_(clock), stage_(stage), queue_(queue) {}

void MainLoop::addTimer(std::weak_ptr<Timer> timer) {
    timers_.push_back(std::move(timer));
}

void MainLoop::runFrame() {
    queue_.drain();
    if (events_)
        events_->pump(stage_, *this);
    if (loader_)
        loader_->pump();

    // A timer may add or drop timers while it ticks: walk a copy, compact afterwards.
    auto timers = timers_;
    for (auto& weak : timers) {
        if (auto timer = weak.lock())
            timer->update();
    }
    std::erase_if(timers_, [](const std::weak_ptr<Timer>& t) { return t.expired(); });

    const double rate = stage_.frameRate();
    if (rate <= 0) {
        // Paused: the first frame after the rate comes back starts a fresh time step.
        havePulse_ = false;
        if (repaint_) {
            repaint_ = false;
            FrameInfo info;
            info.index = pulsed_;
            info.nowMs = clock_.nowMs();
            info.repaint = true;
            onRender.emit(info);
        }
        return;
    }
    FrameInfo info;
    info.index = pulsed_;
    info.nowMs = clock_.nowMs();
    const double elapsed = havePulse_ ? (info.nowMs - lastPulseMs_) / 1000.0 : 0.0;
    info.dtSeconds = elapsed > 0 ? elapsed : 1.0 / rate;
    lastPulseMs_ = info.nowMs;
    havePulse_ = true;
    ++pulsed_;

    onNativeFrame.emit(info);
    onDisplayFrame.emit(info);
    onAnimate.emit(info);
    // A repaint asked for during the pulses above still belongs to this frame's picture.
    info.repaint = std::exchange(repaint_, false);
    onRender.emit(info);
}

void MainLoop::requestQuit(int code) {
    if (quit_)
        return;  // the first request decides the exit code
    quit_ = true;
    exitCode_ = code;
}

}  // namespace platform
