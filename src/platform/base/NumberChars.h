#pragma once

#include <charconv>
#include <system_error>

namespace platform {

// std::to_chars and std::from_chars for double, also where the standard library lacks them (the web
// build's libc++): the same texts and the same parsing, so both builds print and read numbers alike.

// The shortest text that reads back as the same value (std::to_chars(first, last, v)).
std::to_chars_result toChars(char* first, char* last, double v);
// Fixed notation with `precision` digits after the point (std::to_chars with chars_format::fixed).
std::to_chars_result toCharsFixed(char* first, char* last, double v, int precision);
// A decimal number in the general format (std::from_chars(first, last, value)).
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The same, made with printf and strtod alone: what the three above are where the standard library has
// no floating-point to_chars (kept apart so that a build with both can compare them).
std::to_chars_result portableToChars(char* first, char* last, double v);
std::to_chars_result portableToCharsFixed(char* first, char* last, double v, int precision);
std::from_chars_result portableFromChars(const char* first, const char* last, double& value);

}  // namespace platform
