/*
 * Builds easing curves and finds them by name. The basic "in" curves are written out, and
 * templates derive the other variants by mirroring and joining them; Back and Elastic have some
 * variants of their own. A table filled on first use maps names to plain function pointers, which
 * hold no state, so callers can keep and share them.
 */
#include "platform/display/tween/Transitions.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

namespace platform::display::tween {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

double linear(double t) {
    return t;
}

double inQuad(double t) {
    return t * t;
}
double inCubic(double t) {
    return t * t * t;
}
double inQuart(double t) {
    return t * t * t * t;
}
double inQuint(double t) {
    return t * t * t * t * t;
}
double inSine(double t) {
    return 1 - std::cos(t * kPi / 2);
}
// The formula alone gives 2^-10, about 0.001, at 0, so the start is returned exactly.
double inExpo(double t) {
    return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
}
double inCirc(double t) {
    return 1 - std::sqrt(1 - t * t);
}
// Dips below 0 before rising: at 0.5 it is 0.25 * (1.35079 - 1.70158), about -0.088.
double inBack(double t) {
    return t * t * ((kBack + 1) * t - kBack);
}
// A sine wave whose swing grows towards the end. Shifting it by a quarter period makes it reach 1
// at the end; the early return avoids a start of about -0.0005.
double inElastic(double t) {
    if (t == 0 || t == 1)
        return t;
    const double p = 0.3, s = p / 4;
    const double u = t - 1;
    return -(std::pow(2, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
}
// Four parabolas of the same steepness, with low points at 0, 0.75, 0.9375 and 0.984375, meeting
// at 1. Each branch shifts t to its own low point: 0.5 becomes about -0.045, giving 0.015625 +
// 0.75 = 0.765625.
double outBounce(double t) {
    if (t < 1 / 2.75)
        return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double inBounce(double t) {
    return 1 - outBounce(1 - t);
}

// Runs the curve backwards and upside down: inQuad at 0.25 gives 0.0625, its out form 1 - 0.5625 =
// 0.4375.
template <Transitions::Function In>
double out(double t) {
    return 1 - In(1 - t);
}
// Squeezes the curve into the first half and its mirror image into the second: inCubic gives
// 0.0625 at 0.25 and 0.9375 at 0.75. Both halves meet at 0.5.
template <Transitions::Function In>
double inOut(double t) {
    return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}
template <Transitions::Function In>
double outIn(double t) {
    return t < 0.5 ? out<In>(2 * t) / 2 : 0.5 + In(2 * t - 1) / 2;
}

double outElastic(double t) {
    if (t == 0 || t == 1)
        return t;
    const double p = 0.3, s = p / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}
// Not made with inOut<inElastic>, because the period here is 0.45 instead of 0.3. Both halves give
// 0.5 at the middle.
double inOutElastic(double t) {
    if (t == 0 || t == 1)
        return t;
    const double p = 0.3 * 1.5, s = p / 4;
    const double u = 2 * t - 1;
    if (u < 0)
        return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * (2 * kPi) / p);
    return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * (2 * kPi) / p) + 1;
}
double outInElastic(double t) {
    return t < 0.5 ? outElastic(2 * t) / 2 : 0.5 + inElastic(2 * t - 1) / 2;
}
// Uses a larger overshoot than inBack, so the template cannot supply it.
double inOutBack(double t) {
    const double s = kBack * 1.525;
    double u = 2 * t;
    if (u < 1)
        return 0.5 * (u * u * ((s + 1) * u - s));
    u -= 2;
    return 0.5 * (u * u * ((s + 1) * u + s) + 2);
}

// The map serves lookups, while the vector keeps the order of registration, which the map does
// not. Add each name once: a repeat would be listed twice while the map kept the first function.
struct Table {
    std::unordered_map<std::string, Transitions::Function> map;
    std::vector<std::string> names;
    void add(const std::string& name, Transitions::Function f) {
        map.emplace(name, f);
        names.push_back(name);
    }
    template <Transitions::Function In>
    void family(const std::string& f) {
        add("easeIn" + f, In);
        add("easeOut" + f, out<In>);
        add("easeInOut" + f, inOut<In>);
        add("easeOutIn" + f, outIn<In>);
    }
    Table() {
        add("linear", linear);
        add("easeIn", inCubic);
        add("easeOut", out<inCubic>);
        add("easeInOut", inOut<inCubic>);
        add("easeOutIn", outIn<inCubic>);
        family<inQuad>("Quad");
        family<inCubic>("Cubic");
        family<inQuart>("Quart");
        family<inQuint>("Quint");
        family<inSine>("Sine");
        family<inExpo>("Expo");
        family<inCirc>("Circ");
        family<inBounce>("Bounce");
        add("easeInBack", inBack);
        add("easeOutBack", out<inBack>);
        add("easeInOutBack", inOutBack);
        add("easeOutInBack", outIn<inBack>);
        add("easeInElastic", inElastic);
        add("easeOutElastic", outElastic);
        add("easeInOutElastic", inOutElastic);
        add("easeOutInElastic", outInElastic);
    }
};

// Built on the first call, which C++ makes thread-safe, and unchanged afterwards.
const Table& table() {
    static const Table t;
    return t;
}

}  // namespace

// Matching is exact, including case.
Transitions::Function Transitions::get(std::string_view name) {
    const auto& m = table().map;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const std::vector<std::string>& Transitions::names() {
    return table().names;
}

}  // namespace platform::display::tween
