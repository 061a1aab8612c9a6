/*
 * Turns the command line into an AppOptions value and picks the default folder for saved games.
 * parse walks the arguments once, splits off a value written after '=', and stops at the first
 * mistake with a one-line error. Nothing here touches the disk or prints, so acting on the options
 * is left to the caller.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace app {

namespace {

// Accepts digits only, and the whole text must be used up. A number too large for 64 bits fails
// through ec, and "12x" fails because ptr stops at the x. In that last case out already holds 12,
// so it may be read only after a true result.
bool parseCount(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string AppOptions::usage() {
    return "Usage: trufflebash [options]\n"
           "  --help             show this help and exit\n"
           "  --headless         run without a display or sound device (offscreen video, dummy audio)\n"
           "  --frames N         stop after N frames\n"
           "  --data-dir DIR     keep the saved games in DIR (default: $XDG_DATA_HOME/trufflebash,\n"
           "                     or ~/.local/share/trufflebash)\n"
           "  --screenshot FILE  write a PNG of the window to FILE after the last frame\n";
}

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only long options are split, at the first '=': "--data-dir=/a=b" gives the name
        // "--data-dir" and the value "/a=b". From here on arg is the bare name, which is also what
        // the error messages show.
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Advancing i here makes the outer loop skip the argument taken as a value. That argument
        // is taken whatever it looks like, so "--data-dir --headless" names a folder called
        // "--headless". An empty value is refused in both forms.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                error = "option " + arg + " needs a value";
                return false;
            }
            if (out.empty()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            return true;
        };
        auto noValue = [&]() {
            if (!inlineValue)
                return true;
            error = "option " + arg + " takes no value";
            return false;
        };

        // Parsing goes on after --help, so a bad option later in the line still fails. When an
        // option is repeated, the last value wins.
        if (arg == "--help" || arg == "-h") {
            if (!noValue())
                return std::nullopt;
            options.help = true;
        } else if (arg == "--headless") {
            if (!noValue())
                return std::nullopt;
            options.headless = true;
        } else if (arg == "--frames") {
            std::string text;
            if (!value(text))
                return std::nullopt;
            std::uint64_t n = 0;
            if (!parseCount(text, n)) {
                error = "--frames needs a whole number of frames, not \"" + text + "\"";
                return std::nullopt;
            }
            // Zero is a valid count and differs from an unset one, which means no limit.
            options.frames = n;
        } else if (arg == "--data-dir") {
            std::string text;
            if (!value(text))
                return std::nullopt;
            options.dataDir = text;
        } else if (arg == "--screenshot") {
            std::string text;
            if (!value(text))
                return std::nullopt;
            options.screenshot = std::filesystem::path(text);
        } else {
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
            return std::nullopt;
        }
    }
    return options;
}

// Either pointer may be null, as getenv returns for an unset variable. Testing the first character
// for '/' also rules out empty text, and an empty result tells the caller that no folder was
// found.
std::filesystem::path AppOptions::defaultDataDir(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome && *xdgDataHome == '/')
        return std::filesystem::path(xdgDataHome) / "trufflebash";
    if (home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "trufflebash";
    return {};
}

}  // namespace app
