// The game's start-up: starts the game headless on a fresh data folder, as a first launch does, and
// prints the time from the start of the program until the framework opens the "intro" screen (its
// "iniForm,intro" line: the depositaries are ready and the intro's gate starts). Timed as a whole process
// against bench_startup_bare, which loads the same pages and sounds the plainest way.
//
// What the process times is the time to the intro: without --idle-frames the process ends as soon as the
// intro opened (the line printed, the data folder removed, the output flushed, then std::_Exit), so the
// game's teardown (the sound device closed, the page textures unmapped) is not counted. --teardown ends it
// through the loop and the game's teardown instead, to time the whole run. With --idle-frames N it runs
// N more frames on the intro and tears down (the peak memory idle on the intro).
//
//   bench_startup [--idle-frames N] [--teardown] [--package DIR]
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
    bool teardown = false;
    fs::path package = TB_PACKAGE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--teardown") {
            teardown = true;
        } else if (option == "--idle-frames" && i + 1 < argc) {
            idleFrames = std::strtol(argv[++i], nullptr, 10);
        } else if (option == "--package" && i + 1 < argc) {
            package = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_startup [--idle-frames N] [--teardown] [--package DIR]\n");
            return 2;
        }
    }
    if (idleFrames > 0)
        teardown = true;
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
            const bool opens = openedMs < 0 && channel == "system" && message == "iniForm,intro";
            if (opens)
                openedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                               .count();
            if (previous)
                previous(channel, message);
            else
                std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(channel.size()), channel.data(),
                             static_cast<int>(message.size()), message.data());
            if (!opens)
                return;
            if (teardown) {
                if (idleFrames <= 0)
                    loop.requestQuit(0);
                return;
            }
            // The time to the intro is all this run is for: nothing after it is timed.
            std::printf("intro open after %.1f ms\n", openedMs);
            std::error_code ec;
            fs::remove_all(data, ec);
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(0);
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
