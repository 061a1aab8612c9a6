#pragma once

#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Signal.h"

namespace platform {

// A wall-clock timer on the main thread. update() is driven once a frame by the main loop (register
// the timer with MainLoop::addTimer, which holds it weakly) or by hand in tests. Each update emits
// onTick once for every interval that passed since the last tick (a long frame catches up), and
// onComplete after the last tick of a timer with a repeat count.
class Timer {
  public:
    // repeatCount 0 = ticks for ever. Intervals below 1 ms count as 1 ms.
    Timer(Clock& clock, double intervalMs, int repeatCount = 0);

    void start();  // (re)starts counting from now; ticks already done are kept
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
