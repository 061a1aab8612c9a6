#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Clock;
class MainLoop;

// Paces MainLoop::runFrame in real time at the stage's frame rate: after each frame it sleeps until the
// next frame is due; while the rate is 0 it waits on the event source (at most waitSliceMs at a time)
// so events and timers are still served. Stops when the loop has a quit request.
//
// While the main queue is owed results (pictures decoding on the loader's workers), the sleep is a wait
// on the queue instead: each result is handled as it arrives, not at the next frame.
//
// Where the window's present waits for the display's refresh (vsync) at about the frame rate, that wait
// paces the frames and no sleep is added; a present that comes back early (a driver that ignores vsync)
// gets the sleep pacing. At a refresh well above the frame rate the sleep paces and the present only
// lines the picture up with the refresh. The stage's frame rate governs the pulses either way.
class FrameDriver {
  public:
    using Sleep = std::function<void(double ms)>;

    explicit FrameDriver(MainLoop& loop, Sleep sleep = {});

    // The refresh rate the present waits for; 0 (the default) when it does not wait.
    void setPresentWaitsForRefresh(double refreshHz) { refreshHz_ = refreshHz; }

    // Runs `frames` frames (or fewer when a quit is requested); returns the frames run.
    std::uint64_t runFor(std::uint64_t frames);
    // Runs until a quit is requested; returns the loop's exit code.
    int run();

    static constexpr double kWaitSliceMs = 50;

  private:
    void pace();
    // Sleeps `ms`, handling the owed results that arrive meanwhile.
    void rest(double ms);

    MainLoop& loop_;
    Sleep sleep_;
    double nextDueMs_ = -1;
    double refreshHz_ = 0;
    double lastEndMs_ = -1;
};

}  // namespace platform
