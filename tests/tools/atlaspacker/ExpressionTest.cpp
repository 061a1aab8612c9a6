/*
 * Feeds tables of formula text to Expression::evaluate with one fixed set of variables, and checks
 * the value or, for bad text, that std::runtime_error is thrown. Expression::format, which turns a
 * number into text, is checked separately.
 */
#include "Expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using atlaspacker::Expression;

namespace {

// The expected values rest on these numbers: with t = 0.25, mix(102, 38, t) is 102 - 64 * 0.25 =
// 86, t * 8 = 2 is clamped to 1, and sin(t * 2 * pi) is 1.
const Expression::Variables kVars{{"f", 3}, {"n", 12}, {"t", 0.25}};

struct Case {
    const char* text;
    double expected;
};

TEST(AtlasPackerExpression, EvaluatesArithmeticWithPrecedence) {
    const Case cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"-2 ^ 2", -4},      // unary minus applies to the power
        {"2 ^ 3 ^ 2", 512},  // power is right-associative
        {"10 - 4 - 3", 3},   // minus is left-associative
        {"7 % 4", 3},
        {"f * 10 + n", 42},
        {"mix(102, 38, t)", 86},
        {"clamp(t * 8, 0, 1)", 1},
        {"step(0.5, t)", 0},
        {"max(f, n) - min(f, n)", 9},
        {"round(sin(t * 2 * pi) * 100)", 100},
        {"1.5e2 / 3", 50},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Expression::evaluate(c.text, kVars), c.expected) << c.text;
    }
}

TEST(AtlasPackerExpression, RejectsBadText) {
    // Syntax errors, unknown names and wrong argument counts stand beside sums with no finite
    // result: pow(10, 400) is beyond the range of a double and is refused like the rest.
    const char* bad[] = {"",          "1 +",   "(1 + 2",   "1 2",          "g * 2", "nosuch(1)",
                         "sin(1, 2)", "1 / 0", "sqrt(-1)", "pow(10, 400)", "3 $ 4"};
    for (const char* text : bad) {
        EXPECT_THROW(Expression::evaluate(text, kVars), std::runtime_error) << text;
    }
}

TEST(AtlasPackerExpression, FormatsShortestAttributeText) {
    // Values are rounded to four decimals and trailing zeros dropped. A tiny negative number must
    // give "0", not "-0".
    const std::pair<double, const char*> cases[] = {{0, "0"},       {-0.00001, "0"},       {12, "12"},
                                                    {-3.5, "-3.5"}, {1.0 / 3.0, "0.3333"}, {2.99999, "3"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Expression::format(value), text) << value;
    }
}

}  // namespace
