#pragma once

namespace soundsynth {

// A second-order filter (the usual audio-cookbook shapes) whose cutoff may change from sample to sample.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };

    explicit Biquad(Kind kind) : kind_(kind) {}
    void set(double freq, double q, double rate);
    double process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace soundsynth
