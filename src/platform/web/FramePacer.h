#pragma once

namespace platform::web {

// Decides, at each of the browser's animation frames, whether the main loop runs a frame: at the stage's
// frame rate (an animation frame that comes less than a quarter of a frame early still counts, so a 60 Hz
// display runs a 60 frames-per-second stage on every animation frame and a 30 one on every second), and every
// kIdleIntervalMs while the rate is 0, so input, timers and loads are still served while the game is paused.
class FramePacer {
  public:
    static constexpr double kIdleIntervalMs = 50;

    // True when a frame is due at `nowMs` for `rate` frames per second.
    bool due(double nowMs, double rate);

  private:
    double nextDueMs_ = -1;
};

}  // namespace platform::web
