#pragma once

#include "AudioBuffer.h"
#include "Recipe.h"

namespace soundsynth {

// Turns a recipe into samples: every voice and note mixed, then the recipe's effects. A looping recipe
// renders as a sample-exact loop: sound that runs past the end, tails and effect echoes included, continues
// at the start. The result is not yet faded or normalised (see Mastering).
class SoundRenderer {
  public:
    static AudioBuffer render(const Recipe& recipe);
};

}  // namespace soundsynth
