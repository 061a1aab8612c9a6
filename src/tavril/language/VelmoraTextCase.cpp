/*
 * Changes the letter case of UTF-8 text and replaces text without regard to case. decode splits
 * the bytes into code points that remember their place in the input, upper or lower maps each one,
 * and encode writes it back; convert runs that chain for toUpper and toLower. replaceIgnoreCase
 * uses decode and lower just to compare, and copies unmatched text from the original bytes.
 */
#include "tavril/language/VelmoraTextCase.h"

#include <cstdint>
#include <vector>

namespace {

// One decoded character with its place in the source bytes, so that those bytes can be copied out
// again. cp has no meaning when valid is false.
struct CodePoint {
    char32_t cp;
    std::size_t offset;
    std::size_t length;
    bool valid;
};

// Decodes UTF-8; a byte that starts no valid sequence becomes an invalid code point of length 1.
std::vector<CodePoint> decode(std::string_view s) {
    std::vector<CodePoint> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot lead, such
        // as a continuation byte. For example 0xD0 0x96 has length 2 and gives (0x10 << 6) | 0x16
        // = 0x0416.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = 0;
        bool ok = len != 0 && i + len <= s.size();
        if (ok) {
            cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            for (std::size_t k = 1; k < len; ++k) {
                auto c = static_cast<unsigned char>(s[i + k]);
                if ((c >> 6) != 0x2) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        // A bad sequence gives up one byte only, so a good character right behind that byte is
        // still found.
        if (!ok) {
            out.push_back({0, i, 1, false});
            ++i;
            continue;
        }
        out.push_back({cp, i, len, true});
        i += len;
    }
    return out;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool in(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// Ranges where an upper-case letter and its lower-case letter sit side by side; `evenUpper` says whether
// the upper-case one has the even code point.
struct PairRange {
    char32_t lo, hi;
    bool evenUpper;
};
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F, true}, {0x0132, 0x0137, true},  {0x0139, 0x0148, false},
    {0x014A, 0x0177, true}, {0x0179, 0x017E, false}, {0x0460, 0x0481, true},
    {0x048A, 0x04BF, true}, {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
};

// Maps one code point to its upper case and returns it unchanged when no rule fits, as with
// 0x00DF. In the paired ranges a lower-case letter sits one above its upper case: 0x013A is even
// while its range has odd upper-case letters, so it becomes 0x0139.
char32_t upper(char32_t c) {
    if (in(c, 'a', 'z'))
        return c - 0x20;
    if (c < 0x80)
        return c;
    if (in(c, 0x00E0, 0x00FE) && c != 0x00F7)
        return c - 0x20;
    if (c == 0x00FF)
        return 0x0178;
    if (c == 0x0131)
        return 'I';
    if (c == 0x017F)
        return 'S';
    for (const auto& p : kPairs) {
        if (in(c, p.lo, p.hi)) {
            bool even = (c % 2) == 0;
            return even == p.evenUpper ? c : c - 1;
        }
    }
    // The final sigma must be handled before the range below, where subtracting 0x20 would give
    // 0x03A2, which is not a letter.
    if (c == 0x03C2)
        return 0x03A3;
    if (in(c, 0x03B1, 0x03CB))
        return c - 0x20;
    switch (c) {
        case 0x03AC:
            return 0x0386;
        case 0x03AD:
            return 0x0388;
        case 0x03AE:
            return 0x0389;
        case 0x03AF:
            return 0x038A;
        case 0x03CC:
            return 0x038C;
        case 0x03CD:
            return 0x038E;
        case 0x03CE:
            return 0x038F;
        default:
            break;
    }
    if (in(c, 0x0430, 0x044F))
        return c - 0x20;
    if (in(c, 0x0450, 0x045F))
        return c - 0x50;
    if (c == 0x04CF)
        return 0x04C0;
    return c;
}

// Not a strict inverse of upper: upper takes 0x0131 to 'I' and 0x017F to 'S', while lower takes
// those to plain 'i' and 's'.
char32_t lower(char32_t c) {
    if (in(c, 'A', 'Z'))
        return c + 0x20;
    if (c < 0x80)
        return c;
    if (in(c, 0x00C0, 0x00DE) && c != 0x00D7)
        return c + 0x20;
    if (c == 0x0178)
        return 0x00FF;
    if (c == 0x0130)
        return 'i';
    for (const auto& p : kPairs) {
        if (in(c, p.lo, p.hi)) {
            bool even = (c % 2) == 0;
            return even == p.evenUpper ? c + 1 : c;
        }
    }
    if (in(c, 0x0391, 0x03AB) && c != 0x03A2)
        return c + 0x20;
    switch (c) {
        case 0x0386:
            return 0x03AC;
        case 0x0388:
            return 0x03AD;
        case 0x0389:
            return 0x03AE;
        case 0x038A:
            return 0x03AF;
        case 0x038C:
            return 0x03CC;
        case 0x038E:
            return 0x03CD;
        case 0x038F:
            return 0x03CE;
        default:
            break;
    }
    if (in(c, 0x0410, 0x042F))
        return c + 0x20;
    if (in(c, 0x0400, 0x040F))
        return c + 0x50;
    if (c == 0x04C0)
        return 0x04CF;
    return c;
}

template <class Map>
std::string convert(std::string_view text, Map map) {
    std::string out;
    // No mapping needs more bytes than its letter had, so the input size is enough room.
    out.reserve(text.size());
    for (const auto& cp : decode(text)) {
        if (cp.valid)
            encode(map(cp.cp), out);
        else
            out.append(text.substr(cp.offset, cp.length));
    }
    return out;
}

}  // namespace

std::string VelmoraTextCase::toUpper(std::string_view text) {
    return convert(text, upper);
}

std::string VelmoraTextCase::toLower(std::string_view text) {
    return convert(text, lower);
}

std::string VelmoraTextCase::replaceIgnoreCase(std::string_view text, std::string_view pattern,
                                               std::string_view replacement) {
    auto t = decode(text);
    auto p = decode(pattern);
    // An empty pattern would match without moving i, and the loop would not end.
    if (p.empty())
        return std::string(text);
    // Compares lower-case forms; two invalid bytes count as equal here, and the loop below
    // compares their raw values.
    auto same = [](const CodePoint& a, const CodePoint& b) {
        if (a.valid != b.valid)
            return false;
        return a.valid ? lower(a.cp) == lower(b.cp) : true;
    };
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        bool match = i + p.size() <= t.size();
        for (std::size_t k = 0; match && k < p.size(); ++k) {
            const auto& a = t[i + k];
            const auto& b = p[k];
            match = same(a, b) && (a.valid || text.substr(a.offset, 1) == pattern.substr(b.offset, 1));
        }
        // Stepping past the whole match keeps matches from overlapping and the inserted text from
        // being searched: "aa" in "aAa" is replaced once and the last "a" stays.
        if (match) {
            out.append(replacement);
            i += p.size();
        } else {
            out.append(text.substr(t[i].offset, t[i].length));
            ++i;
        }
    }
    return out;
}
