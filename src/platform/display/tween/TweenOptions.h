#pragma once

#include <functional>
#include <string>

namespace platform::display::tween {

// How a tween runs: its easing curve by name (see Transitions), a wait before it starts, extra runs,
// and a call when its last run ends.
struct TweenOptions {
    std::string transition = "linear";
    int delay = 0;   // frames before the first change
    int repeat = 0;  // runs after the first one; negative repeats for ever
    std::function<void()> onComplete = nullptr;
};

}  // namespace platform::display::tween
