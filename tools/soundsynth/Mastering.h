#pragma once

#include "AudioBuffer.h"
#include "Recipe.h"

namespace soundsynth {

// The last steps before a sound is written: no DC offset, silent first and last samples for one-shots
// (short fades), and the house loudness with a soft ceiling below full scale. Loops keep their seam: they
// get no fades and only sample-by-sample changes.
class Mastering {
  public:
    // Loudness every sound is brought to, before the recipe's own level: the loudest 300 ms (the whole
    // sound when shorter) at this RMS, in dB of full scale.
    static constexpr double kHouseLevelDb = -16.0;
    // No sample goes above this (-1 dBFS).
    static constexpr double kCeiling = 0.891;

    // Loudest short-term RMS in dB of full scale, both channels together.
    static double loudnessDb(const AudioBuffer& buffer);

    static double targetDb(const Recipe& recipe) { return kHouseLevelDb + recipe.level; }

    // Finishes the buffer in place. Returns the loudness reached (dBFS).
    static double finish(const Recipe& recipe, AudioBuffer& buffer);
};

}  // namespace soundsynth
