/*
 * Runs frames of the main loop and spaces them out against a running due time. Both run loops call
 * pace() between frames, which either trusts the present's wait or passes the time left to rest().
 * The due time and the end of the last pacing carry over from one frame to the next, with -1
 * meaning not set.
 */
#include "platform/runtime/FrameDriver.h"

#include <chrono>
#include <thread>

#include "platform/base/MainQueue.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"

namespace platform {

FrameDriver::FrameDriver(MainLoop& loop, Sleep sleep) : loop_(loop), sleep_(std::move(sleep)) {
    if (!sleep_) {
        sleep_ = [](double ms) {
            if (ms > 0)
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
        };
    }
}

std::uint64_t FrameDriver::runFor(std::uint64_t frames) {
    std::uint64_t done = 0;
    while (done < frames && !loop_.quitRequested()) {
        loop_.runFrame();
        ++done;
        if (done < frames && !loop_.quitRequested())
            pace();
    }
    return done;
}

int FrameDriver::run() {
    while (!loop_.quitRequested()) {
        loop_.runFrame();
        if (!loop_.quitRequested())
            pace();
    }
    return loop_.exitCode();
}

void FrameDriver::pace() {
    const double rate = loop_.stage().frameRate();
    if (rate <= 0) {
        // Forgetting both times makes pacing start afresh from now once the rate is above 0 again.
        nextDueMs_ = -1;
        lastEndMs_ = -1;
        if (auto* events = loop_.eventSource()) {
            events->wait(kWaitSliceMs);
        } else {
            rest(kWaitSliceMs);
        }
        return;
    }
    const double interval = 1000.0 / rate;
    const double now = loop_.clock().nowMs();
    if (refreshHz_ > 0 && rate >= refreshHz_ * 0.9) {
        // The present waited for the refresh: this frame is paced already.
        const bool presentWaited = lastEndMs_ >= 0 && now - lastEndMs_ >= interval * 0.5;
        lastEndMs_ = now;
        if (presentWaited) {
            nextDueMs_ = -1;
            return;
        }
    }
    if (nextDueMs_ < 0)
        nextDueMs_ = now;
    // Adding to the due time, not to now, absorbs the frame's own work: at 25 fps, due 1000 and
    // now 1012 give 1040, a rest of 28 ms.
    nextDueMs_ += interval;
    if (nextDueMs_ > now) {
        rest(nextDueMs_ - now);
    } else if (now - nextDueMs_ > 4 * interval) {
        // Far behind (a stall, a debugger): start again from now instead of racing to catch up.
        nextDueMs_ = now;
    }
    // Read after the rest, so the next gap measured leaves this sleep out.
    lastEndMs_ = loop_.clock().nowMs();
}

void FrameDriver::rest(double ms) {
    MainQueue& queue = loop_.queue();
    const double startMs = loop_.clock().nowMs();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (queue.expected() > 0) {
        const double left =
            std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return;
        if (queue.waitForTask(left))
            queue.drain();
    }
    // Time spent draining tasks counts as rest, so only the remainder is slept.
    const double left = ms - (loop_.clock().nowMs() - startMs);
    if (left > 0)
        sleep_(left);
}

}  // namespace platform
