#pragma once

namespace platform::display::particles {

// Where a particle system takes its randomness from; tests inject a fixed sequence.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A number in [0, 1).
    virtual double next() = 0;
};

}  // namespace platform::display::particles
