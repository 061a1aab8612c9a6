#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Loader.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Starts the game binary with the given arguments and environment changes (an empty value removes) and
// waits for it; with a limit, a run that takes longer is killed (its exit code is then 128 + SIGKILL).
ProcessRun runGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                   std::chrono::seconds limit = std::chrono::seconds(0)) {
    return runProcess(TB_GAME_BINARY, args, env, limit);
}

TEST(GameBinary, HeadlessRunOf120FramesExitsZero) {
    TempDir data;
    const fs::path saves = data.path() / "saves";
    const ProcessRun run = runGame({"--headless", "--frames", "120", "--data-dir", saves.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_directory(saves));
}

TEST(GameBinary, QuittingWhileTheStartUpStillDecodesExitsZero) {
    // The depositaries load over the first frames: the atlas pages and the sounds are still decoding on
    // worker threads when these runs end. The game stops those decodes before the process's queue goes;
    // a worker that wrote into it afterwards would be reported by the sanitiser build (whose report can
    // hang in the exiting process: hence the limit). The timing varies, so each length runs a few times.
    for (int round = 0; round < 5; ++round) {
        for (const char* frames : {"1", "2"}) {
            SCOPED_TRACE(std::string("--frames ") + frames);
            TempDir data;
            const ProcessRun run =
                runGame({"--headless", "--frames", frames, "--data-dir", (data.path() / "saves").string()},
                        {}, std::chrono::seconds(60));
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
    }
}

TEST(GameBinary, HelpListsTheOptions) {
    const ProcessRun run = runGame({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--help", "--headless", "--frames N", "--data-dir DIR", "--screenshot FILE"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
}

TEST(GameBinary, BadOptionGivesOneErrorLineThenUsageAndExitTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--frames", "many"}, {"--headless", "extra"}}) {
        const ProcessRun run = runGame(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.err.rfind("trufflebash: ", 0), 0u) << run.err;
        const std::string rest = run.err.substr(run.err.find('\n') + 1);
        EXPECT_EQ(rest.rfind("Usage: trufflebash", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(GameBinary, WithoutDisplayOrHeadlessItSaysSoInOneLine) {
    TempDir data;
    const ProcessRun run = runGame({"--frames", "3", "--data-dir", data.path().string()},
                                   {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err.rfind("trufflebash: no display available", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(GameBinary, ScreenshotAfterTheIntroOpenedShowsTheIntro) {
    TempDir data;
    const fs::path shot = data.path() / "intro.png";
    // The intro opens behind its gate within the first hundred frames on a quiet machine; the headless
    // frames are paced in real time, so on a loaded machine (the sanitiser build, tests side by side) the
    // start-up takes more of them. By frame 400 the gate is long gone either way.
    const ProcessRun run = runGame({"--headless", "--frames", "400", "--data-dir",
                                    (data.path() / "saves").string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(shot, std::ios::binary);
    const platform::Loader::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto picture = platform::Loader::decodeImage(bytes);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 768);
    ASSERT_EQ(picture->height, 1364);
    struct Rgb {
        int r, g, b;
    };
    auto at = [&](int x, int y) {
        const std::uint32_t p = picture->pixel(x, y);
        return Rgb{int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
    };
    struct Probe {
        const char* what;
        int x, y;
        bool (*looksRight)(const Rgb&);
    };
    const Probe probes[] = {
        {"the sky of the intro's background", 40, 40,
         [](const Rgb& c) { return c.b > 200 && c.b > c.r + 30; }},
        {"the green next button at the bottom", 348, 1275,
         [](const Rgb& c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }},
        {"the orange skip button at the top", 662, 62,
         [](const Rgb& c) { return c.r > 200 && c.g > 80 && c.g < 200 && c.b < 90; }},
    };
    for (const Probe& probe : probes) {
        const Rgb c = at(probe.x, probe.y);
        EXPECT_TRUE(probe.looksRight(c))
            << probe.what << " at " << probe.x << "," << probe.y << " is " << c.r << "," << c.g << "," << c.b;
    }
}

}  // namespace
