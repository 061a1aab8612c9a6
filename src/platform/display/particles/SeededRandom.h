#pragma once

#include <cstdint>
#include <random>

#include "platform/display/particles/RandomSource.h"

namespace platform::display::particles {

// A repeatable pseudo-random sequence from a seed.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed = 1) : engine_(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

  private:
    std::mt19937 engine_;
};

}  // namespace platform::display::particles
