// The game binary over saves damaged in the ways found by fault runs: it starts and ends normally, the
// damaged file is kept aside as it was, and the other saves are left as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/LocalStore.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kFramework = platform::LocalStore::fileNameFor("full_gameframework_v1.0");
const std::string kProgress = platform::LocalStore::fileNameFor("com.tolvani.trufflebash");
const std::string kAddons = platform::LocalStore::fileNameFor("com.tolvani.trufflebash_extensions_v0.4");

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Runs the game headless over the data folder; -1 when it had to be killed after a minute.
int runGame(const fs::path& dataDir) {
    std::vector<std::string> args{TB_GAME_BINARY, "--headless", "--frames",
                                  "240",          "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TB_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(DamagedSaves, GameStartsKeepsTheDamagedFileAsideAndLosesNothingElse) {
    const std::string progress = R"({"so_times":[[31,40],[],[]],"so_stars":[[3,2],[],[]]})";  // three packs
    const std::string framework = R"({"language":"ENG","music":false,"sound":false})";
    struct Case {
        std::string what;
        std::string file;  // the damaged store
        std::function<void(const fs::path&)> damage;
        std::function<void(const json&)> after;  // the damaged store's values after the run
    };
    const std::vector<Case> cases = {
        {"100,000 nested brackets", kFramework,
         [](const fs::path& f) {
             put(f, "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         [](const json& s) { EXPECT_FALSE(s.contains("k")); }},
        {"a FIFO", kFramework, [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         [](const json& s) { EXPECT_EQ(s.value("music", false), true); }},
        {"a text for the music switch", kFramework,
         [](const fs::path& f) { put(f, R"({"language":"ENG","music":"off","sound":false})"); },
         [](const json& s) {
             EXPECT_EQ(s["music"], json(true)) << "the default";
             EXPECT_EQ(s["sound"], json(false));
             EXPECT_EQ(s["language"], json("ENG"));
         }},
        {"so_stars as a text", kProgress,
         [](const fs::path& f) { put(f, R"({"so_times":[[31,40]],"so_stars":"3,2"})"); },
         [](const json& s) {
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
        const std::string damaged = fs::is_regular_file(data / c.file) ? slurp(data / c.file) : std::string();

        ASSERT_EQ(runGame(data), 0);
        const fs::path aside = data / (c.file + ".corrupt-1");
        ASSERT_TRUE(fs::exists(fs::symlink_status(aside)));
        if (!damaged.empty()) {
            EXPECT_EQ(slurp(aside), damaged) << "kept as it was";
        }
        EXPECT_FALSE(fs::exists(data / (c.file + ".corrupt-2")));
        auto stored = json::parse(slurp(data / c.file), nullptr, false);
        ASSERT_TRUE(stored.is_object()) << "the store was written afresh";
        c.after(stored);
        // Nothing else was touched.
        if (c.file != kProgress) {
            EXPECT_EQ(json::parse(slurp(data / kProgress)), json::parse(progress));
        }
        if (c.file != kFramework) {
            EXPECT_EQ(json::parse(slurp(data / kFramework)), json::parse(framework));
        }
        EXPECT_TRUE(fs::exists(data / kAddons)) << "the game got through its start-up";
    }
}

}  // namespace
