// The game's start-up, whole: starts the game headless on a fresh data folder, as a first launch does,
// and ends when the framework opens the "intro" screen (its "iniForm,intro" line: the depositaries are
// ready and the intro's gate starts), or, with --idle-frames N, after N more frames on it. Prints the time
// from the start of the program until then. Timed as a whole process against
// bench_startup_bare, which loads the same pages and sounds the plainest way:
//
//   bench_startup [--idle-frames N] [--package DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/Game.h"
#include "platform/base/Log.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const auto begin = std::chrono::steady_clock::now();
    long idleFrames = 0;
    fs::path package = TB_PACKAGE_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--idle-frames") {
            idleFrames = std::strtol(argv[i + 1], nullptr, 10);
        } else if (option == "--package") {
            package = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: bench_startup [--idle-frames N] [--package DIR]\n");
            return 2;
        }
    }
    // A first launch: no saved state.
    std::string dataTemplate = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
    if (!mkdtemp(dataTemplate.data()))
        return 1;
    const fs::path data = dataTemplate;

    app::AppOptions options;
    options.headless = true;
    options.dataDir = data;
    options.packageDir = package;
    int code = 0;
    {
        app::Application application(options);
        if (!application.start())
            return application.exitCode();
        app::Game game(application);
        game.start();
        auto& loop = application.mainLoop();
        double openedMs = -1;
        long framesAfter = 0;
        // The lines still go where they went; the one that opens the intro is noted on the way.
        platform::LogSink previous = platform::setLogSink({});
        platform::setLogSink(previous);
        platform::ScopedLogSink watch([&](std::string_view channel, std::string_view message) {
            if (openedMs < 0 && channel == "system" && message == "iniForm,intro") {
                openedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                               .count();
                if (idleFrames <= 0)
                    loop.requestQuit(0);
            }
            if (previous)
                previous(channel, message);
            else
                std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(channel.size()), channel.data(),
                             static_cast<int>(message.size()), message.data());
        });
        auto frames = loop.onRender.connect([&](const platform::FrameInfo&) {
            if (openedMs >= 0 && idleFrames > 0 && ++framesAfter >= idleFrames)
                loop.requestQuit(0);
        });
        code = application.runLoop();
        if (openedMs < 0) {
            std::fprintf(stderr, "bench_startup: the intro never opened\n");
            code = 1;
        } else {
            std::printf("intro open after %.1f ms\n", openedMs);
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return code;
}
