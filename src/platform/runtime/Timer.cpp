/*
 * A polled timer: start() sets a due time, and update() compares it with the clock and fires at
 * most one tick a call.
 */
#include "platform/runtime/Timer.h"

#include <cmath>

namespace platform {

Timer::Timer(Clock& clock, double intervalMs, int repeatCount)
    : clock_(clock),
      intervalMs_(std::isfinite(intervalMs) && intervalMs >= 1 ? intervalMs : 1),
      repeatCount_(repeatCount > 0 ? repeatCount : 0) {}

void Timer::start() {
    if (running_)
        return;
    if (repeatCount_ > 0 && count_ >= repeatCount_)
        count_ = 0;
    running_ = true;
    nextMs_ = clock_.nowMs() + intervalMs_;
}

void Timer::stop() {
    running_ = false;
}

void Timer::reset() {
    running_ = false;
    count_ = 0;
}

void Timer::update() {
    if (!running_)
        return;
    const double now = clock_.nowMs();
    if (now < nextMs_)
        return;
    ++count_;
    // Stepping from the due time avoids drift: due at 100 with interval 100, an update at 130 sets
    // 200, but one at 350 sets 450.
    nextMs_ += intervalMs_;
    // Ticks missed during a long frame are dropped, not fired in a burst.
    if (nextMs_ <= now)
        nextMs_ = now + intervalMs_;
    const bool complete = repeatCount_ > 0 && count_ >= repeatCount_;
    // Cleared before onTick, so a handler may call start() for a new round; onComplete still
    // follows.
    if (complete)
        running_ = false;
    onTick.emit();
    if (complete)
        onComplete.emit();
}

}  // namespace platform
