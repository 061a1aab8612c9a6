#pragma once

// Small text, number and XML helpers shared by the add-ons service's files (VelmoraGameFrameworkAddons*.cpp).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>

namespace addons_support {

inline std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

inline std::string firstWordUpper(const std::string& s) {
    std::istringstream in(s);
    std::string word;
    in >> word;
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    return word;
}

// Nearest whole number, an exact half rounded toward positive infinity.
inline double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

// The local name of an element ("ns:id" -> "id"), and whether it has a prefix.
inline bool isUnprefixed(const pugi::xml_node& node) {
    return std::string_view(node.name()).find(':') == std::string_view::npos;
}

inline pugi::xml_node child(const pugi::xml_node& parent, const std::string& name) {
    for (auto c : parent.children()) {
        if (c.type() == pugi::node_element && isUnprefixed(c) && name == c.name())
            return c;
    }
    return {};
}

inline std::string nodeText(const pugi::xml_node& node) {
    return node ? std::string(node.child_value()) : std::string();
}

inline bool hasDirectTextOnly(const pugi::xml_node& node) {
    return node && node.first_child().type() != pugi::node_element;
}

inline std::string exceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

inline std::string twoDigits(long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace addons_support
