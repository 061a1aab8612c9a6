/*
 * Splits instance names into pieces and reads numbers from them. wholeNumber builds on number, so
 * both accept the same notations and differ only in how they treat fractions, size and unreadable
 * text.
 */
#include "view/levelElements/settings/InstanceNames.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace InstanceNames {

// "teleport__left" gives "teleport", an empty piece and "left", so later pieces keep their index.
// An empty name gives one empty piece, so the result is never empty.
std::vector<std::string> pieces(const std::string& name) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const auto at = name.find('_', from);
        out.push_back(name.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 1;
    }
}

double number(const std::string& text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    const std::string t = text.substr(b, e - b);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (t.empty())
        return 0;
    // A bare "0x" is too short for this branch, and the character test below then turns it into
    // NaN.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        double v = 0;
        for (std::size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                return nan;
            // "0x1F" goes from 1 to 1 * 16 + 15 = 31.
            v = v * 16 + d;
        }
        return v;
    }
    if (t == "Infinity" || t == "+Infinity")
        return std::numeric_limits<double>::infinity();
    if (t == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    // Only decimal notation: digits, one point, an exponent.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return nan;
    // The character test has kept out words that strtod would accept, such as "nan" and "inf". The
    // end check refuses half-read text: "1-2" stops after the 1 and gives NaN.
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size())
        return nan;
    return v;
}

int wholeNumber(const std::string& text) {
    const double v = number(text);
    if (!std::isfinite(v))
        return 0;
    // The fraction goes first, then the value wraps at 2^32: "12.9" gives 12, 4294967297 gives 1,
    // and 3000000000 gives -1294967296.
    const double m = std::fmod(std::trunc(v), 4294967296.0);
    const auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(m < 0 ? m + 4294967296.0 : m));
    return static_cast<int>(static_cast<std::int32_t>(u));
}

}  // namespace InstanceNames
