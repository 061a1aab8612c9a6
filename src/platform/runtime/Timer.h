#pragma once

#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Signal.h"

namespace platform {

// A wall-clock timer on the main thread. update() is driven once a frame by the main loop (register
// the timer with MainLoop::addTimer, which holds it weakly) or by hand in tests. An update at or after
// the due time emits onTick once (ticks missed in a long frame are dropped, not fired in a burst), and
// onComplete right after the last tick of a timer with a repeat count.
class Timer {
  public:
    // repeatCount 0 = ticks for ever. Intervals below 1 ms count as 1 ms.
    Timer(Clock& clock, double intervalMs, int repeatCount = 0);

    void start();  // counts from now; no effect while running; a completed timer starts over
    void stop();
    void reset();  // stops and forgets the ticks done
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double interval() const { return intervalMs_; }
    int repeatCount() const { return repeatCount_; }

    void update();

    Signal<> onTick;
    Signal<> onComplete;

  private:
    Clock& clock_;
    double intervalMs_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    double nextMs_ = 0;
};

}  // namespace platform
