#include "platform/web/WebProfile.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace platform::web {

namespace {

// A text of the page, or empty; the JavaScript side never throws into the program.
std::string pageText(const char* script) {
    char* text = emscripten_run_script_string(script);
    return text ? std::string(text) : std::string();
}

}  // namespace

PlatformProfile webProfile(int screenW, int screenH) {
    PlatformProfile p;
    p.playerType = "PlugIn";
    p.version = "WEB 1,0,0,0";
    const std::string platformName =
        pageText("(function(){try{return String(navigator.platform||'');}catch(e){return '';}})()");
    p.osName = platformName.empty() ? "Browser" : "Browser " + platformName;
    // "pt-BR" -> "pt"; the locale reader keeps the code before the region.
    const std::string lang =
        pageText("(function(){try{return String(navigator.language||'');}catch(e){return '';}})()");
    p.language = languageFromLocale(nullptr, nullptr, lang.c_str());
    p.screenWidth = screenW;
    p.screenHeight = screenH;
    p.runtimeVersion = desktopProfile(0, 0, "en").runtimeVersion;
    return p;
}

}  // namespace platform::web
