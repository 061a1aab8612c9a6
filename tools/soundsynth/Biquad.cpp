/*
 * Turns a cutoff, a Q and a rate into the coefficients process() applies, leaving the stored
 * filter states alone so that the cutoff can move in mid-sound.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

void Biquad::set(double freq, double q, double rate) {
    // The cutoff stays under half the rate: 30000 Hz at a rate of 44100 becomes 19845.
    freq = std::clamp(freq, 10.0, rate * 0.45);
    const double w0 = 2 * M_PI * freq / rate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1 - cosw) / 2;
            b1 = 1 - cosw;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1 + cosw) / 2;
            b1 = -(1 + cosw);
            b2 = b0;
            break;
        case Kind::BandPass:  // peak gain 1
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
}

}  // namespace soundsynth
