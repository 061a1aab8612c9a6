#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::display::tween {

// Easing curves by name: progress 0..1 in, eased progress out (0 at 0, 1 at 1; Back, Elastic and
// Bounce overshoot in between).
//   "linear"; "easeIn", "easeOut", "easeInOut", "easeOutIn" (cubic);
//   "easeIn<F>", "easeOut<F>", "easeInOut<F>", "easeOutIn<F>" for F in Quad, Cubic, Quart, Quint, Sine,
//   Expo, Circ, Back (overshoot 1.70158, 1.70158 * 1.525 in InOut), Elastic (period 0.3, 0.45 in
//   InOut, amplitude 1) and Bounce.
class Transitions {
  public:
    using Function = double (*)(double);

    // Null for a name that is not one of the above.
    static Function get(std::string_view name);
    static const std::vector<std::string>& names();
};

}  // namespace platform::display::tween
