/*
 * Compares the portable number printing and reading with std::to_chars and std::from_chars on the
 * same input, so the standard library supplies the expected results.
 */
#include "platform/base/NumberChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// to_chars writes no terminating zero, so the length has to come from r.ptr. A failure becomes a
// fixed text, which makes it differ from a printed number.
std::string text(std::to_chars_result r, char* buf) {
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("<error>");
}

// The portable forms are what the web build prints and reads; they must agree with the standard ones.
TEST(NumberChars, PortableShortestTextIsTheStandardOne) {
    // Covers plain and exponent notation, negative zero, and both ends of the range: 5e-324 is the
    // smallest positive double.
    const double values[] = {0.1,
                             -0.1,
                             1.0 / 3,
                             2.5,
                             100,
                             1e21,
                             1e22,
                             123456789012345680.0,
                             1e-7,
                             1.5e-7,
                             0.001,
                             1e15,
                             1e16,
                             -0.0,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             0.30000000000000004,
                             1234.5678,
                             42,
                             7e-5,
                             3.14159265358979};
    for (double v : values) {
        char a[64], b[64];
        EXPECT_EQ(text(platform::portableToChars(a, a + sizeof a, v), a),
                  text(std::to_chars(b, b + sizeof b, v), b))
            << "value " << v;
    }
}

TEST(NumberChars, PortableFixedTextIsTheStandardOne) {
    // With no decimals, ties go to the even digit: 2.5 prints as 2 and 3.5 as 4. -0.4 keeps its
    // sign and prints as -0.
    for (double v : {0.0, 1.0, -3.0, 2.5, 3.5, 1e20, 123456.0, -0.4}) {
        char a[64], b[64];
        EXPECT_EQ(text(platform::portableToCharsFixed(a, a + sizeof a, v, 0), a),
                  text(std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 0), b))
            << "value " << v;
    }
}

TEST(NumberChars, PortableReadingStopsAndFailsWhereTheStandardOneDoes) {
    // Reading may stop early: "1.5abc" ends after three characters, "12e" after two because the
    // exponent has no digits, and "0x10" after the zero. A leading plus or space is a failure.
    for (std::string t : {"1", "-2.5", "1e5", "1.5abc", "0x10", "-0x1", ".5", "1e400", "+1", " 1", "", "abc",
                          "inf", "-nan", "12e", "3.", "-"}) {
        double a = -7, b = -7;
        const auto ra = platform::portableFromChars(t.data(), t.data() + t.size(), a);
        const auto rb = std::from_chars(t.data(), t.data() + t.size(), b);
        EXPECT_EQ(ra.ec, rb.ec) << "text '" << t << "'";
        EXPECT_EQ(ra.ptr - t.data(), rb.ptr - t.data()) << "text '" << t << "'";
        // The values are compared only after a successful read, and NaN is left out because it
        // does not equal itself.
        if (rb.ec == std::errc() && !std::isnan(b)) {
            EXPECT_EQ(a, b) << "text '" << t << "'";
        }
    }
}

TEST(NumberChars, TooSmallBufferIsReported) {
    char small[3];
    // "0.125" takes five characters and the buffer has three.
    EXPECT_EQ(platform::portableToChars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

}  // namespace
