#pragma once

#include <cstddef>
#include <vector>

namespace soundsynth {

// Rendered sound: one or two channels of samples in -1..1 at a fixed rate. A mono buffer uses left only.
struct AudioBuffer {
    static constexpr int kRate = 44100;

    int channels = 1;
    std::vector<double> left;
    std::vector<double> right;

    std::size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
};

}  // namespace soundsynth
