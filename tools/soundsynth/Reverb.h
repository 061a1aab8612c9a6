#pragma once

#include <vector>

namespace soundsynth {

// A stereo room (eight damped feedback combs and four all-passes per side). process() adds the wet
// signal, scaled by mix, to the dry one.
class Reverb {
  public:
    Reverb(double size, double damp, double mix);
    void process(double inLeft, double inRight, double& outLeft, double& outRight);

  private:
    struct Comb {
        std::vector<double> buffer;
        std::size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> buffer;
        std::size_t pos = 0;
    };
    static double comb(Comb& c, double input, double feedback, double damp);
    static double allPass(AllPass& a, double input);

    double feedback_, damp_, mix_;
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
};

}  // namespace soundsynth
