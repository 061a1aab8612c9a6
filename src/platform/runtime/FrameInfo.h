#pragma once

#include <cstdint>

namespace platform {

// What every frame pulse carries.
struct FrameInfo {
    std::uint64_t index = 0;  // counts the frames that fired pulses, from 0
    double nowMs = 0;         // the loop's clock at the start of the frame
    double dtSeconds = 0;     // time since the previous pulsed frame (1/frameRate when none passed)
    bool repaint = false;     // onRender only: the window lost its picture; draw all of it, even when
                              // nothing changed or the display is stopped
};

}  // namespace platform
