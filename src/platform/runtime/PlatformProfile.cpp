/*
 * Builds the desktop profile from the caller's screen size and language plus the kernel release,
 * and reduces locale settings to a bare language code.
 */
#include "platform/runtime/PlatformProfile.h"

#include <sys/utsname.h>

#include <cctype>

namespace platform {

namespace {
constexpr const char* kRuntimeVersion = "1.0.0";
}

PlatformProfile desktopProfile(int screenW, int screenH, std::string language) {
    PlatformProfile p;
    p.playerType = "Desktop";
    p.version = "LNX 1,0,0,0";
    utsname names{};
    p.osName = uname(&names) == 0 ? std::string("Linux ") + names.release : std::string("Linux");
    p.language = language.empty() ? "en" : std::move(language);
    p.screenWidth = screenW;
    p.screenHeight = screenH;
    p.runtimeVersion = kRuntimeVersion;
    return p;
}

std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* value = nullptr;
    // The first non-empty value decides alone, even if it is then rejected: "C" in lcAll gives
    // "en" though lang holds "ru_RU".
    for (const char* candidate : {lcAll, lcMessages, lang}) {
        if (candidate && *candidate) {
            value = candidate;
            break;
        }
    }
    if (!value)
        return "en";
    // "ll[_CC][.charset][@modifier]"; a language list such as "uk:ru" is not a locale name.
    std::string code;
    const char* c = value;
    // The casts matter: isalpha and tolower are undefined for negative char values.
    while (*c && std::isalpha(static_cast<unsigned char>(*c))) {
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        ++c;
    }
    // "uk_UA.UTF-8" stops at '_' with "uk" and passes; "uk:ru" stops at ':' and falls back to
    // "en".
    const bool endsWell = *c == '\0' || *c == '_' || *c == '.' || *c == '@' || *c == '-';
    if (!endsWell || code.size() < 2 || code.size() > 3 || code == "c")
        return "en";
    if (code == "posix")
        return "en";
    return code;
}

}  // namespace platform
