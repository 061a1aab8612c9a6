#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace platform {

// A number read from data as an integer type: the fraction is dropped (towards zero), values beyond the
// type's range give its smallest or largest value and NaN gives 0. A plain cast of such a value is
// undefined behaviour.
template <class Int>
Int clampedCast(double value) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value))
        return 0;
    // The bounds as doubles: the largest value of a 64-bit type rounds up to 2^64, so a value that
    // reaches it is already out of range.
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace platform
