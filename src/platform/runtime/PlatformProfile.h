#pragma once

#include <string>

namespace platform {

// What the program knows about the device it runs on. The desktop build fills it with
// desktopProfile(); tests build profiles by hand to walk the phone, tablet and web branches
// (for example playerType "PlugIn", version "AND 1,0" or "IOS 1,0").
struct PlatformProfile {
    std::string playerType;  // "Desktop", "PlugIn", "ActiveX", "StandAlone", ...
    std::string version;     // "<OS code> <major>,<minor>,<build>,<internal>", e.g. "LNX 1,0,0,0"
    std::string osName;      // e.g. "Linux 6.1.0-18-amd64"
    std::string language;    // ISO 639-1 code: "en", "ru", "uk", ...
    int screenWidth = 0;     // usable screen (for the desktop: the window) in pixels
    int screenHeight = 0;
    std::string runtimeVersion;  // the version of this runtime layer
};

// The profile of the Linux desktop build: player type "Desktop" (the phone and tablet road), version
// "LNX 1,0,0,0", OS name "Linux <kernel release>", the given screen size and language ("en" when empty).
PlatformProfile desktopProfile(int screenW, int screenH, std::string language);

// The ISO 639-1 language code of a POSIX locale setting, looked up in the usual order of precedence:
// LC_ALL, then LC_MESSAGES, then LANG (pass the values, or null/empty when unset). "C", "POSIX" and
// anything that does not start with a two- or three-letter code give "en".
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace platform
