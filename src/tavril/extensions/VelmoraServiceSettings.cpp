/*
 * Reads the service settings from a JSON file and checks them one by one. fromPackage() builds the
 * path, read() checks the size and loads the file, and parse() starts from the defaults and
 * overwrites only values that pass their test. A bad value therefore costs that setting alone,
 * while an unreadable file or a text that is not a JSON object yields the defaults throughout.
 */
#include "tavril/extensions/VelmoraServiceSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

void warn(const std::string& text) {
    VelmoraTraceModule::instance().log({"Warning VelmoraServiceSettings: " + text});
}

// True when the text has exactly the given length and each character passes; a 31-digit hash fails
// before any character is looked at.
bool allOf(const std::string& text, std::size_t length, int (*ok)(int)) {
    if (text.size() != length)
        return false;
    // Read as unsigned char because the <cctype> functions are undefined for negative values other
    // than EOF.
    for (unsigned char c : text) {
        if (!ok(c))
            return false;
    }
    return true;
}

int lowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

// The text at section.key when it is a text that passes the test; else the default, with a warning
// when the key is there but unusable.
void text(const nlohmann::json& root, const char* section, const char* key, std::string& out,
          const std::string& source, bool (*valid)(const std::string&) = nullptr) {
    // An absent section or key returns without a warning. The contains() tests must come first, as
    // reading a missing key from a const JSON object is undefined.
    if (!root.contains(section) || !root[section].is_object() || !root[section].contains(key))
        return;
    const auto& value = root[section][key];
    if (!value.is_string() || (valid && !valid(value.get<std::string>()))) {
        warn(source + ": '" + section + "." + key + "' is not valid, left out");
        return;
    }
    out = value.get<std::string>();
}

// Like text(), but for a number between low and high, both included: for connectTimeoutMs 1 and
// 120000 pass, while 0 is refused with a warning.
template <typename T>
void number(const nlohmann::json& root, const char* section, const char* key, T& out, double low, double high,
            const std::string& source) {
    if (!root.contains(section) || !root[section].is_object() || !root[section].contains(key))
        return;
    const auto& value = root[section][key];
    if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
        warn(source + ": '" + section + "." + key + "' is not valid, left out");
        return;
    }
    // A fraction is cut off for the integer settings, so 1500.9 becomes 1500. The range test has
    // already run, which keeps the cast in bounds.
    out = static_cast<T>(value.get<double>());
}

bool httpsAddress(const std::string& s) {
    // The web API's base: an address without a "/" at its end. Plain http is for loopback tests only.
    const bool scheme = s.rfind("https://", 0) == 0 || s.rfind("http://127.0.0.1", 0) == 0 ||
                        s.rfind("http://localhost", 0) == 0;
    return scheme && s.back() != '/' && s.find_first_of(" \t\r\n?#") == std::string::npos;
}
bool hashId(const std::string& s) {
    return allOf(s, 32, lowerHex);
}
bool senderId(const std::string& s) {
    return allOf(s, 12, [](int c) { return std::isdigit(c); });
}
bool webAddress(const std::string& s) {
    return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

}  // namespace

VelmoraServiceSettings VelmoraServiceSettings::parse(const std::string& contents, const std::string& source) {
    VelmoraServiceSettings s;
    // The last argument turns exceptions off: malformed text gives a discarded value, caught by
    // the next test.
    const auto root = nlohmann::json::parse(contents, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        warn(source + " is not a JSON object, the services run without settings");
        return s;
    }
    text(root, "api", "domain", s.apiDomain, source, httpsAddress);
    number(root, "api", "connectTimeoutMs", s.apiConnectTimeoutMs, 1, 120000, source);
    number(root, "api", "timeoutMs", s.apiTimeoutMs, 1, 300000, source);
    number(root, "api", "maxReplyBytes", s.apiMaxReplyBytes, 1, 16 * 1024 * 1024, source);
    text(root, "push", "appHashId", s.pushAppHashId, source, hashId);
    text(root, "push", "senderAndroid", s.pushSenderAndroid, source, senderId);
    text(root, "push", "senderIos", s.pushSenderIos, source, senderId);
    text(root, "rate", "storeUrl", s.rateStoreUrl, source, webAddress);
    return s;
}

VelmoraServiceSettings VelmoraServiceSettings::read(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The error_code overload reports a missing file without throwing. Exactly 65536 bytes are
    // still accepted.
    if (ec || size > kMaxFileBytes) {
        warn(file.string() + (ec ? " cannot be read" : " is too large") +
             ", the services run without settings");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    // Catches a file that has a size but could not be opened. An empty file passes here and is
    // turned down by parse().
    if (!in && !in.eof()) {
        warn(file.string() + " cannot be read, the services run without settings");
        return {};
    }
    return parse(contents.str(), file.string());
}

VelmoraServiceSettings VelmoraServiceSettings::fromPackage() {
    return read(VelmoraEnvironment::current().packageDir / FILE);
}
