#include "platform/runtime/FrameDriver.h"

#include <chrono>
#include <thread>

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
        nextDueMs_ = -1;
        if (auto* events = loop_.eventSource()) {
            events->wait(kWaitSliceMs);
        } else {
            sleep_(kWaitSliceMs);
        }
        return;
    }
    const double interval = 1000.0 / rate;
    const double now = loop_.clock().nowMs();
    if (nextDueMs_ < 0)
        nextDueMs_ = now;
    nextDueMs_ += interval;
    if (nextDueMs_ > now) {
        sleep_(nextDueMs_ - now);
    } else if (now - nextDueMs_ > 4 * interval) {
        // Far behind (a stall, a debugger): start again from now instead of racing to catch up.
        nextDueMs_ = now;
    }
}

}  // namespace platform
