#pragma once

#include <cstddef>
#include <vector>

namespace soundsynth {

// A feedback delay: repeats of the sound every `time` seconds, each `feedback` times the one before, added
// to the dry sound at `mix`. The right side repeats a little later for width.
class Echo {
  public:
    Echo(double time, double feedback, double mix, int rate);
    void process(double inLeft, double inRight, double& outLeft, double& outRight);

  private:
    std::vector<double> lines_[2];
    std::size_t pos_[2] = {0, 0};
    double feedback_, mix_;
};

}  // namespace soundsynth
