#pragma once

namespace platform {

// One touch, in window pixels. The mouse is a single finger: Began on button press, Moved while the
// button is held, Ended on release; moves without a pressed button are not touches.
struct PointerEvent {
    enum class Phase { Began, Moved, Ended };
    Phase phase = Phase::Began;
    float x = 0;
    float y = 0;
};

}  // namespace platform
