#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/MainQueue.h"
#include "platform/base/Signal.h"
#include "platform/runtime/EventSource.h"
#include "platform/runtime/FrameDriver.h"
#include "platform/runtime/FrameInfo.h"

namespace platform {

class Loader;
class NativeStage;
class Timer;

// One thread, one frame. runFrame() does, in this order:
//   1. drain the main queue (loader completions, audio events), pump the event source (input, window
//      focus and minimise), pump the loader's web transfers, update the registered timers;
//   2. onNativeFrame, then onDisplayFrame;
//   3. onAnimate (ticker, tweens, enter-frame listeners);
//   4. onRender.
// With a stage frame rate of 0, step 1 still runs but none of the four pulses fires - except onRender
// when a repaint was requested (see requestRepaint).
// Tests call runFrame() directly with a ManualClock; FrameDriver paces it in real time.
class MainLoop {
  public:
    MainLoop(Clock& clock, NativeStage& stage, MainQueue& queue = MainQueue::main());

    Signal<const FrameInfo&> onNativeFrame;
    Signal<const FrameInfo&> onDisplayFrame;
    Signal<const FrameInfo&> onAnimate;
    Signal<const FrameInfo&> onRender;

    void setEventSource(EventSource* source) { events_ = source; }
    EventSource* eventSource() const { return events_; }
    void setLoader(Loader* loader) { loader_ = loader; }

    // Timers are updated once a frame (step 1) while they live; the loop keeps no ownership.
    void addTimer(std::weak_ptr<Timer> timer);

    void runFrame();

    // The window lost its picture (exposed, resized). The render step of the next frame carries
    // FrameInfo::repaint; at frame rate 0 that frame fires onRender alone (index = the next pulsed
    // frame's, dtSeconds 0), so a paused window is still drawn again.
    void requestRepaint() { repaint_ = true; }
    bool repaintRequested() const { return repaint_; }

    void requestQuit(int code);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // Frames that fired the pulses so far.
    std::uint64_t pulsedFrames() const { return pulsed_; }

    Clock& clock() const { return clock_; }
    NativeStage& stage() const { return stage_; }
    MainQueue& queue() const { return queue_; }

  private:
    Clock& clock_;
    NativeStage& stage_;
    MainQueue& queue_;
    EventSource* events_ = nullptr;
    Loader* loader_ = nullptr;
    std::vector<std::weak_ptr<Timer>> timers_;
    std::uint64_t pulsed_ = 0;
    double lastPulseMs_ = 0;
    bool havePulse_ = false;
    bool repaint_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace platform
