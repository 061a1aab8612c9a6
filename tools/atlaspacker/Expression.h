#pragma once

#include <map>
#include <string>
#include <string_view>

namespace atlaspacker {

// Evaluates the arithmetic of an SVG template placeholder, e.g. "40 + 20 * sin(t * 2 * pi)".
// Numbers, the variables given by the caller, + - * / % ^, parentheses and the functions
// sin cos tan abs min max floor ceil round sqrt pow clamp mix step. Throws std::runtime_error
// with the offending text on any syntax error, unknown name or non-finite result.
class Expression {
  public:
    using Variables = std::map<std::string, double, std::less<>>;

    static double evaluate(std::string_view text, const Variables& variables);

    // The shortest decimal text of a value as it goes into an SVG attribute: at most four
    // decimals, no trailing zeros, never "-0".
    static std::string format(double value);
};

}  // namespace atlaspacker
