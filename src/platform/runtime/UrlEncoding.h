#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Percent-encoding (RFC 3986): every byte but the unreserved letters, digits and "-._~" becomes "%XX",
// so the text can stand as one path segment or one query value and change nothing else of the address.
std::string percentEncode(std::string_view text);

// An application/x-www-form-urlencoded body: "name=value" pairs joined by "&", both sides encoded
// (a blank as "+").
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace platform
