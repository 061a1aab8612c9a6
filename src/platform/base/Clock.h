#pragma once

#include <chrono>

namespace platform {

// The one source of time. Nothing in the program reads the wall clock directly: the real loop uses a
// SteadyClock, tests a ManualClock that they advance by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary, fixed origin; never decreases.
    virtual double nowMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock() : origin_(std::chrono::steady_clock::now()) {}
    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock final : public Clock {
public:
    double nowMs() const override { return now_; }
    void advance(double ms) {
        if (ms > 0) now_ += ms;
    }
    void set(double ms) {
        if (ms > now_) now_ = ms;
    }

private:
    double now_ = 0;
};

}  // namespace platform
