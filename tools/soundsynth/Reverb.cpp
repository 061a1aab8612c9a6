/*
 * Adds a reverberant tail to a stereo signal, one sample pair per call. The two inputs are summed
 * to mono and fed to parallel damped combs, whose sum then runs through the all-passes in series,
 * separately for each side. The delay lines keep their contents between calls, so samples must
 * arrive in time order and one object serves one signal.
 */
#include "Reverb.h"

namespace soundsynth {

namespace {
// Delay lengths in samples. The second side adds kSpread to each, so 1116 becomes 1139 and the two
// tails differ although both get the same mono input.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPasses[] = {556, 441, 341, 225};
constexpr int kSpread = 23;
constexpr double kInputGain = 0.015;
constexpr double kWetScale = 3.0;
}  // namespace

// A size from 0 to 1 gives a feedback from 0.7 to 0.98; it must stay below 1 for the tail to die
// away.
Reverb::Reverb(double size, double damp, double mix)
    : feedback_(0.7 + 0.28 * size), damp_(0.4 * damp), mix_(mix) {
    for (int side = 0; side < 2; ++side) {
        for (int n : kCombs) combs_[side].push_back(Comb{std::vector<double>(n + side * kSpread, 0.0)});
        for (int n : kAllPasses)
            allPasses_[side].push_back(AllPass{std::vector<double>(n + side * kSpread, 0.0)});
    }
}

double Reverb::comb(Comb& c, double input, double feedback, double damp) {
    const double out = c.buffer[c.pos];
    // A one-pole low-pass inside the loop: a higher damp makes high frequencies fade faster on
    // each round trip.
    c.store = out * (1 - damp) + c.store * damp;
    c.buffer[c.pos] = input + c.store * feedback;
    if (++c.pos == c.buffer.size())
        c.pos = 0;
    return out;
}

double Reverb::allPass(AllPass& a, double input) {
    const double delayed = a.buffer[a.pos];
    a.buffer[a.pos] = input + delayed * 0.5;
    if (++a.pos == a.buffer.size())
        a.pos = 0;
    return delayed - input;
}

void Reverb::process(double inLeft, double inRight, double& outLeft, double& outRight) {
    const double input = (inLeft + inRight) * kInputGain;
    double wet[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        for (Comb& c : combs_[side]) wet[side] += comb(c, input, feedback_, damp_);
        for (AllPass& a : allPasses_[side]) wet[side] = allPass(a, wet[side]);
    }
    outLeft = inLeft + mix_ * kWetScale * wet[0];
    outRight = inRight + mix_ * kWetScale * wet[1];
}

}  // namespace soundsynth
