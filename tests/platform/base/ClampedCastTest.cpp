/*
 * Checks the conversion from double to integer types where a plain cast would be undefined: past
 * the target's range, at the infinities and at NaN.
 */
#include "platform/base/ClampedCast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using platform::clampedCast;

TEST(ClampedCast, OutOfRangeClampsNaNGivesZeroTheRestDropsTheFraction) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(clampedCast<std::uint32_t>(1e30), 0xFFFFFFFFu);
    EXPECT_EQ(clampedCast<std::uint32_t>(-1e30), 0u);
    EXPECT_EQ(clampedCast<std::uint32_t>(nan), 0u);
    EXPECT_EQ(clampedCast<std::uint32_t>(4294967295.0), 0xFFFFFFFFu);
    // 2^32 is the first whole number out of range and clamps to the same result that the exact
    // maximum above gives.
    EXPECT_EQ(clampedCast<std::uint32_t>(4294967296.0), 0xFFFFFFFFu);
    EXPECT_EQ(clampedCast<std::uint32_t>(0xABCDEF.8p0), 0xABCDEFu);
    EXPECT_EQ(clampedCast<std::uint64_t>(1e308), std::numeric_limits<std::uint64_t>::max());
    // The largest double below 2^64, as doubles are 2048 apart there. It must come through
    // unchanged, not clamped.
    EXPECT_EQ(clampedCast<std::uint64_t>(18446744073709549568.0), 18446744073709549568ull) << "2^64 - 2048";
    EXPECT_EQ(clampedCast<int>(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(clampedCast<int>(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(clampedCast<int>(-2.9), -2);
    EXPECT_EQ(clampedCast<std::int64_t>(-9.3e18), std::numeric_limits<std::int64_t>::min());
}

}  // namespace
