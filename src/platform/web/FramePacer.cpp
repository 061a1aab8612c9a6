#include "platform/web/FramePacer.h"

namespace platform::web {

bool FramePacer::due(double nowMs, double rate) {
    const double interval = rate > 0 ? 1000.0 / rate : kIdleIntervalMs;
    if (nextDueMs_ < 0 || nowMs - nextDueMs_ > 4 * interval) {
        // The first frame, or far behind (a hidden tab, a debugger): start again from now.
        nextDueMs_ = nowMs + interval;
        return true;
    }
    // A quarter of a frame early still counts: animation frames jitter around the display's period.
    if (nowMs + interval / 4 < nextDueMs_)
        return false;
    nextDueMs_ += interval;
    return true;
}

}  // namespace platform::web
