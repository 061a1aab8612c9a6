#pragma once

namespace platform::display {

// Something the animation ticker steps once per frame with the frame's time.
class Animatable {
  public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform::display
