/*
 * Converts doubles to and from text through the standard charconv functions where the library has
 * them for floating point, and otherwise through versions built on snprintf and strtod. The choice
 * is made at compile time at the end, while the portable versions are compiled either way. They
 * report through the same result structs: a pointer to where writing or reading stopped, and an
 * error code.
 */
#include "platform/base/NumberChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Writes all of the text or nothing, and adds no terminating zero: the returned pointer marks the
// end.
std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result portableToChars(char* first, char* last, double v) {
    // NaN has to leave here: it equals nothing, so the round-trip search below would never
    // succeed.
    if (std::isnan(v))
        return copyOut(first, last, std::signbit(v) ? "-nan" : "nan");
    if (std::isinf(v))
        return copyOut(first, last, v < 0 ? "-inf" : "inf");
    if (v == 0)
        return copyOut(first, last, std::signbit(v) ? "-0" : "0");
    // The fewest significant digits that read back as v.
    char sci[64];
    int digitsCount = 1;
    // 17 significant digits are enough to read any double back exactly, so the search ends by
    // then. 0.1 stops at one digit, with "1e-01".
    for (; digitsCount <= 17; ++digitsCount) {
        std::snprintf(sci, sizeof sci, "%.*e", digitsCount - 1, v);
        if (std::strtod(sci, nullptr) == v)
            break;
    }
    // sci is "[-]d[.ddd]e[+-]xx": its digits and its exponent.
    const bool negative = sci[0] == '-';
    std::string digits;
    const char* c = sci + (negative ? 1 : 0);
    for (; *c && *c != 'e'; ++c) {
        if (*c != '.')
            digits.push_back(*c);
    }
    // The digit loop stopped on the 'e', so this reads the signed exponent after it: "e-04" gives
    // -4.
    const int exponent = std::atoi(c + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    // Built by appends alone (GCC's -Wrestrict misreads the concatenation of temporaries here).
    const std::size_t count = digits.size();
    std::string scientific(negative ? "-" : "");
    scientific.push_back(digits[0]);
    if (n > 1) {
        scientific.push_back('.');
        scientific.append(digits, 1, count - 1);
    }
    char exp[16];
    // At least two exponent digits, as std::to_chars writes them: 1e+05, 1e+100.
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific.append(exp);

    std::string fixed(negative ? "-" : "");
    // 0.00012 has digits "12" and exponent -4, so three zeros follow "0.". Both forms are then 7
    // characters long ("1.2e-04"), and fixed wins.
    if (exponent < 0) {
        fixed.append("0.");
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed.append(digits);
    } else if (exponent + 1 >= n) {
        fixed.append(digits);
        // Whole numbers get back the zeros that were stripped: 1200 is "12" with exponent 3, so 3
        // + 1 - 2 = 2 zeros. 100000 becomes "1e+05", which is shorter.
        fixed.append(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
        // The point falls inside the digits: 1234.5 is "12345" with exponent 3, so it goes after
        // the fourth digit.
        const auto point = static_cast<std::size_t>(exponent + 1);
        fixed.append(digits, 0, point);
        fixed.push_back('.');
        fixed.append(digits, point, count - point);
    }
    // The shorter of the two; fixed when they are as long.
    return copyOut(first, last, scientific.size() < fixed.size() ? scientific : fixed);
}

std::to_chars_result portableToCharsFixed(char* first, char* last, double v, int precision) {
    char buf[512];
    const int len = std::snprintf(buf, sizeof buf, "%.*f", precision, v);
    // snprintf returns the length it needed, so a result of 512 or more was cut short and is
    // refused.
    if (len < 0 || len >= static_cast<int>(sizeof buf))
        return {last, std::errc::value_too_large};
    return copyOut(first, last, std::string(buf, static_cast<std::size_t>(len)));
}

std::from_chars_result portableFromChars(const char* first, const char* last, double& value) {
    // from_chars takes no leading '+' or whitespace, no hex prefix and no "infinity" spelled otherwise;
    // strtod takes them, so they are refused first.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    // strtod needs a terminating zero, which the caller's range need not have; the copy also keeps
    // it from reading past `last`.
    const std::string text(first, last);
    const char* body = text.c_str() + (text[0] == '-' ? 1 : 0);
    // strtod would read "0x1F" as 31. Here only the "0" counts: the value is 0 and the pointer
    // rests on the 'x'.
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        value = 0;
        return {first + (body - text.c_str()) + 1, std::errc()};
    }
    // strtod sets errno on a range error but never clears it, so an older ERANGE would be mistaken
    // for this call's.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    // Carries the stop position over from the copy to the caller's range: "12px" ends two
    // characters in.
    const char* stop = first + (end - text.c_str());
    // ERANGE can also mean underflow, so only an infinite result is refused: "1e999" leaves
    // `value` untouched, while a tiny number keeps what strtod gave.
    if (errno == ERANGE && std::isinf(parsed))
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result toChars(char* first, char* last, double v) {
    return std::to_chars(first, last, v);
}

std::to_chars_result toCharsFixed(char* first, char* last, double v, int precision) {
    return std::to_chars(first, last, v, std::chars_format::fixed, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result toChars(char* first, char* last, double v) {
    return portableToChars(first, last, v);
}

std::to_chars_result toCharsFixed(char* first, char* last, double v, int precision) {
    return portableToCharsFixed(first, last, v, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return portableFromChars(first, last, value);
}

#endif

}  // namespace platform
