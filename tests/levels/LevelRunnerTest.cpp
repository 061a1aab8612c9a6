/*
 * Runs the level runner as a separate process and checks its exit code, its error text and the
 * result line it prints. The refusals are tried first: unknown levels, unreadable or faulty
 * scripts, bad options and a window without a display. The last test plays one script in two fresh
 * processes and then twice inside one LevelSession, and expects the same result from all four
 * plays.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "LevelSession.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

const std::string LEVEL = "AssetHouse_1_Level_4";

// Runs the levelrunner binary with these arguments and environment changes (an empty value removes).
ProcessRun runner(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    return runProcess(TB_LEVELRUNNER, args, env);
}

TEST(LevelRunner, WhatCannotBePlayedIsNamedAndExitsNonZero) {
    TempDir dir;
    const fs::path bad = dir.path() / "bad.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the runner opens it. The fault sits on the third line because the comment line counts
    // too.
    std::ofstream(bad) << "# fine\n10 tap 100 100\n20 poke 1 1\n";
    const fs::path empty = dir.path() / "empty.txt";
    std::ofstream(empty) << "";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 means the command line was understood but the level or script cannot be played;
    // 2 means the command line itself is wrong. Each option case keeps the other options valid, so
    // "--every 0" comes with both --window and --shots and only its value can be refused.
    const Case cases[] = {
        {{"--level", "AssetHouse_1_Level_26", "--script", empty.string()},
         1,
         "levelrunner: unknown level 'AssetHouse_1_Level_26': house 1 has 25 levels"},
        {{"--level", "AssetHouse_4_Level_1", "--script", empty.string()},
         1,
         "unknown level 'AssetHouse_4_Level_1'"},
        {{"--level", "House_1_Level_4", "--script", empty.string()}, 1, "unknown level 'House_1_Level_4'"},
        {{"--level", "AssetCompositeLevelElementSwing", "--script", empty.string()}, 1, "unknown level"},
        {{"--level", LEVEL, "--script", bad.string()},
         1,
         "levelrunner: " + bad.string() + ":3: 'poke' is not an action (tap or swipe)"},
        {{"--level", LEVEL, "--script", (dir.path() / "missing.txt").string()},
         1,
         "missing.txt: cannot be read"},
        {{"--level", LEVEL}, 2, "--script FILE is missing"},
        {{"--script", empty.string()}, 2, "--level KEY is missing"},
        {{"--level", LEVEL, "--script", empty.string(), "--fast"}, 2, "unknown option '--fast'"},
        {{"--level", LEVEL, "--script", empty.string(), "--shots", dir.path().string()},
         2,
         "--shots needs --window"},
        {{"--level", LEVEL, "--script", empty.string(), "--window", "--shots", dir.path().string(), "--every",
          "0"},
         2,
         "--every takes a whole number of ticks above 0"},
        {{"--level", LEVEL, "--script", empty.string(), "--window", "--every", "5"},
         2,
         "--every needs --shots"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = runner(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message << "\n" << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // A refused run must leave standard output empty, so a caller reading results there finds
        // none.
        EXPECT_EQ(run.out, "") << c.message;
    }
}

TEST(LevelRunner, AWindowWithoutADisplayIsRefusedClearly) {
    TempDir dir;
    const fs::path empty = dir.path() / "empty.txt";
    std::ofstream(empty) << "";
    // The offscreen driver lets SDL start without a real screen, so the refusal has to come from
    // the runner's own check.
    const ProcessRun run = runner({"--level", LEVEL, "--script", empty.string(), "--window"},
                                  {{"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("levelrunner: --window needs a display"));
    EXPECT_EQ(run.out, "");
}

// The same level and script end alike on every run: in a fresh program each time, and played again within
// one start of the game.
TEST(LevelRunner, APlayEndsAlikeOnEveryRun) {
    TempDir dir;
    const fs::path file = dir.path() / "play.txt";
    std::ofstream(file) << "100 swipe 330 330 440 330\n250 tap 414 855\n";
    const std::regex last("(won|lost|running) tick=[0-9]+ stars=[0-3]");
    const ProcessRun first = runner({"--level", LEVEL, "--script", file.string()});
    const ProcessRun second = runner({"--level", LEVEL, "--script", file.string()});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(std::regex_match(first.lastLine(), last)) << first.out;
    // The whole output is compared between the two processes, not just the result line.
    EXPECT_EQ(first.out, second.out);

    std::string error;
    auto script = LevelScript::load(file, error);
    ASSERT_TRUE(script) << error;
    LevelSession::Options options;
    options.packageDir = TB_BINARY_DIR;
    LevelSession session(options);
    ASSERT_TRUE(session.start()) << session.error();
    // Both plays use one started session, so state left behind by the first would show up as a
    // different second result. Both are then held against the line printed by the separate
    // process.
    auto once = session.play(LEVEL, *script);
    auto twice = session.play(LEVEL, *script);
    ASSERT_TRUE(once && twice) << session.error();
    EXPECT_EQ(LevelSession::describe(*once), first.lastLine());
    EXPECT_EQ(LevelSession::describe(*twice), first.lastLine());
}

}  // namespace
