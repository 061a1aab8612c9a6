#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of the game binary.
struct AppOptions {
    bool help = false;
    bool headless = false;                            // --headless: offscreen video, dummy audio
    std::optional<std::uint64_t> frames;              // --frames N: stop after N frames
    std::filesystem::path dataDir;                    // --data-dir DIR; empty = the default data folder
    std::optional<std::filesystem::path> screenshot;  // --screenshot FILE: written after the last frame
    std::filesystem::path packageDir;                 // empty = the folder of the binary

    // Parses argv[1..]; on a bad command line returns nullopt and sets `error` to one line.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);

    // The usage text printed by --help and after a bad option.
    static std::string usage();

    // The default data folder: $XDG_DATA_HOME/trufflebash when that is an absolute path, else
    // $HOME/.local/share/trufflebash; empty when neither is usable.
    static std::filesystem::path defaultDataDir(const char* xdgDataHome, const char* home);
};

}  // namespace app
