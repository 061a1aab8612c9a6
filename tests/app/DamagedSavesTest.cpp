// The game binary over saves damaged in the ways found by fault runs: it starts and ends normally, the
// damaged file is kept aside as it was, and the other saves are left as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/LocalStore.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file names come from the store's own mapping, so the files planted here are the ones the
// game opens.
const std::string kFramework = platform::LocalStore::fileNameFor("full_gameframework_v1.0");
const std::string kProgress = platform::LocalStore::fileNameFor("com.tolvani.trufflebash");
const std::string kAddons = platform::LocalStore::fileNameFor("com.tolvani.trufflebash_extensions_v0.4");

// An existing file is replaced. The stream closes on return, so the whole text is written before
// the game starts.
void put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Runs the game headless over the data folder; a run that takes more than a minute is killed.
ProcessRun runGame(const fs::path& dataDir) {
    // The limit turns a hang, for instance on opening a FIFO that nobody writes to, into a failing
    // exit code (128 + 9 = 137).
    return runProcess(TB_GAME_BINARY, {"--headless", "--frames", "240", "--data-dir", dataDir.string()}, {},
                      std::chrono::seconds(60));
}

TEST(DamagedSaves, GameStartsKeepsTheDamagedFileAsideAndLosesNothingElse) {
    const std::string progress = R"({"so_times":[[31,40],[],[]],"so_stars":[[3,2],[],[]]})";  // three packs
    const std::string framework = R"({"language":"ENG","music":false,"sound":false})";
    struct Case {
        // The text shown by SCOPED_TRACE when a check of this case fails.
        std::string what;
        std::string file;  // the damaged store
        // Gets the full path of a file that does not exist yet and has to create it in its damaged
        // form.
        std::function<void(const fs::path&)> damage;
        std::function<void(const json&)> after;  // the damaged store's values after the run
    };
    const std::vector<Case> cases = {
        {"100,000 nested brackets", kFramework,
         [](const fs::path& f) {
             // The brackets balance, so the text is well-formed JSON and only its depth is the
             // trouble.
             put(f, "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         [](const json& s) { EXPECT_FALSE(s.contains("k")); }},
        {"a FIFO", kFramework, [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         [](const json& s) { EXPECT_EQ(s.value("music", false), true); }},
        {"a text for the music switch", kFramework,
         [](const fs::path& f) { put(f, R"({"language":"ENG","music":"off","sound":false})"); },
         [](const json& s) {
             // Only the switch of the wrong type falls back; its readable neighbours keep their
             // stored values, so sound stays false.
             EXPECT_EQ(s["music"], json(true)) << "the default";
             EXPECT_EQ(s["sound"], json(false));
             EXPECT_EQ(s["language"], json("ENG"));
         }},
        {"so_stars as a text", kProgress,
         [](const fs::path& f) { put(f, R"({"so_times":[[31,40]],"so_stars":"3,2"})"); },
         [](const json& s) {
             // The times come through although the stars beside them were unusable.
             EXPECT_EQ(s["so_times"][0], json::parse("[31,40]"));
             EXPECT_TRUE(s["so_stars"].is_array());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path data = dir.path() / "saves";
        fs::create_directories(data);
        if (c.file != kProgress)
            put(data / kProgress, progress);
        if (c.file != kFramework)
            put(data / kFramework, framework);
        c.damage(data / c.file);
        // Only a regular file is read back: reading a FIFO without a writer would block. An empty
        // text later skips the comparison of contents.
        const std::string damaged =
            fs::is_regular_file(data / c.file) ? slurpFile(data / c.file) : std::string();

        const ProcessRun run = runGame(data);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const fs::path aside = data / (c.file + ".corrupt-1");
        // Asks about the entry itself without following a link, and is true for a FIFO as well as
        // a file.
        ASSERT_TRUE(fs::exists(fs::symlink_status(aside)));
        if (!damaged.empty()) {
            EXPECT_EQ(slurpFile(aside), damaged) << "kept as it was";
        }
        EXPECT_FALSE(fs::exists(data / (c.file + ".corrupt-2")));
        // With exceptions off, a bad text gives a discarded value, which fails the is_object check
        // instead of throwing.
        auto stored = json::parse(slurpFile(data / c.file), nullptr, false);
        ASSERT_TRUE(stored.is_object()) << "the store was written afresh";
        c.after(stored);
        // Nothing else was touched.
        if (c.file != kProgress) {
            // Compared as parsed values, so a rewrite with other spacing or key order still counts
            // as unchanged.
            EXPECT_EQ(json::parse(slurpFile(data / kProgress)), json::parse(progress));
        }
        if (c.file != kFramework) {
            EXPECT_EQ(json::parse(slurpFile(data / kFramework)), json::parse(framework));
        }
        // This store is never planted, so it can only come from the run itself.
        EXPECT_TRUE(fs::exists(data / kAddons)) << "the game got through its start-up";
    }
}

}  // namespace
