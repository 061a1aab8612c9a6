#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Lifetime.h"
#include "platform/display/DisplayObject.h"

// Draws attention to one button: its pivot is centred (the button stays in place), then it squeezes and
// springs back, again every `period` frames (written for 60 frames per second) from each pulse's start,
// until stop() or the pulse's end of life. Nothing of it outlives stop().
class GameButtonPulse {
  public:
    GameButtonPulse(std::shared_ptr<platform::display::DisplayObject> button, std::uint32_t period);
    ~GameButtonPulse();
    GameButtonPulse(const GameButtonPulse&) = delete;
    GameButtonPulse& operator=(const GameButtonPulse&) = delete;

    void start();
    // Ends the button's tweens and the pending next pulse; a stopped pulse does not start again.
    void stop();
    // The number of pulses started so far.
    unsigned pulses() const { return pulses_; }

  private:
    void pulse();

    std::weak_ptr<platform::display::DisplayObject> button_;
    std::uint32_t period_;
    unsigned pulses_ = 0;
    bool started_ = false;
    platform::Lifetime life_;
};
