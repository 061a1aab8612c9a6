#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Clock;
class MainLoop;

// Paces MainLoop::runFrame in real time at the stage's frame rate: after each frame it sleeps until the
// next frame is due; while the rate is 0 it waits on the event source (at most waitSliceMs at a time)
// so events and timers are still served. Stops when the loop has a quit request.
class FrameDriver {
  public:
    using Sleep = std::function<void(double ms)>;

    explicit FrameDriver(MainLoop& loop, Sleep sleep = {});

    // Runs `frames` frames (or fewer when a quit is requested); returns the frames run.
    std::uint64_t runFor(std::uint64_t frames);
    // Runs until a quit is requested; returns the loop's exit code.
    int run();

    static constexpr double kWaitSliceMs = 50;

  private:
    void pace();

    MainLoop& loop_;
    Sleep sleep_;
    double nextDueMs_ = -1;
};

}  // namespace platform
