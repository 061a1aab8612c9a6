/*
 * Both encoders append to one string through encodeInto, byte by byte, and differ in the blank:
 * percentEncode writes "%20", formEncode writes '+'.
 */
#include "platform/runtime/UrlEncoding.h"

namespace platform {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void encodeInto(std::string& out, std::string_view text, bool plusForBlank) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Unsigned, so that bytes from 0x80 up give a shift result of 0 to 15: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else if (plusForBlank && c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
}

}  // namespace

std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    encodeInto(out, text, false);
    return out;
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // A written field leaves at least '=' behind, so this test separates correctly even after
        // a field with empty name and value.
        if (!out.empty())
            out.push_back('&');
        encodeInto(out, name, true);
        out.push_back('=');
        encodeInto(out, value, true);
    }
    return out;
}

}  // namespace platform
