/*
 * Runs each side through its own circular buffer, whose length is the delay: the oldest sample is
 * read from a slot, which then takes the input plus the fed-back echo.
 */
#include "Echo.h"

#include <cmath>

namespace soundsynth {

Echo::Echo(double time, double feedback, double mix, int rate) : feedback_(feedback), mix_(mix) {
    const auto left = static_cast<std::size_t>(std::lround(time * rate));
    lines_[0].assign(left > 0 ? left : 1, 0.0);
    // The extra 11 ms, 485 samples at 44100 Hz, makes the right side repeat later.
    lines_[1].assign(left + static_cast<std::size_t>(0.011 * rate), 0.0);
}

void Echo::process(double inLeft, double inRight, double& outLeft, double& outRight) {
    const double in[2] = {inLeft, inRight};
    double out[2];
    for (int side = 0; side < 2; ++side) {
        std::vector<double>& line = lines_[side];
        const double delayed = line[pos_[side]];
        line[pos_[side]] = in[side] + delayed * feedback_;
        if (++pos_[side] == line.size())
            pos_[side] = 0;
        out[side] = in[side] + mix_ * delayed;
    }
    outLeft = out[0];
    outRight = out[1];
}

}  // namespace soundsynth
