// Headless play speed: every level with a recorded script (assets/scripts/<key>.txt, and <key>.stars.txt)
// played with it through the level runner's core, in one start of the game, from the level's first tick
// up to the tick that delivers the result (that one saves the progress to disk, which is not simulation).
// Prints, per script, the simulated seconds played per wall-clock second and the lowest of them; goal: at
// least 1000 (a minute of play in under 60 ms).
//
// Then the build time of the largest level of the table (the most layout children): the level builder's
// "create_level" on an open play field, after the field was cleared, as a restart does it; goal: under 5 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelScript.h"
#include "LevelSession.h"
#include "controller/ApplicationFacade.h"
#include "platform/base/Log.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/depositary/VirtualDisplayObject.h"
#include "view/GameArea.h"

namespace {

namespace fs = std::filesystem;

struct Level {
    std::string name;  // the script's file name without ".txt"
    std::string key;
    LevelScript script;
    double simulated = 0, wall = 0, cpu = 0;
    std::string last;
};

std::vector<Level>& levels() {
    static std::vector<Level> all;
    return all;
}

// Made in main and gone before main returns, while the game's single objects still live.
std::unique_ptr<LevelSession>& sessionSlot() {
    static std::unique_ptr<LevelSession> s;
    return s;
}

LevelSession& session() {
    return *sessionSlot();
}

void play(benchmark::State& state, Level* level) {
    for (auto _ : state) {
        auto outcome = session().play(level->key, level->script);
        if (!outcome) {
            state.SkipWithError(session().error().c_str());
            return;
        }
        state.SetIterationTime(std::max(outcome->wallSeconds, 1e-9));
        // The wall time covers every tick but the last.
        level->simulated += static_cast<double>(outcome->tick > 0 ? outcome->tick - 1 : 0) / 60.0;
        level->wall += outcome->wallSeconds;
        level->cpu += outcome->cpuSeconds;
        level->last = LevelSession::describe(*outcome);
    }
    state.counters["sim_s_per_wall_s"] = level->wall > 0 ? level->simulated / level->wall : 0;
}

// The level of the table with the most children, and their number.
std::pair<std::string, std::size_t> largestLevel() {
    auto& depositary = VelmoraGameFramework::instance().depositary();
    std::pair<std::string, std::size_t> largest{"", 0};
    for (int house = 1; house <= 3; ++house)
        for (int n = 1; n <= 25; ++n) {
            const std::string key = "AssetHouse_" + std::to_string(house) + "_Level_" + std::to_string(n);
            if (auto record = depositary.getVirtualDisplayObjectByName(key);
                record && record->childrens().size() > largest.second)
                largest = {key, record->childrens().size()};
        }
    return largest;
}

// Wall-clock seconds of each of `repeats` builds of the level that is open.
std::vector<double> buildTimes(int repeats) {
    std::vector<double> seconds;
    auto& facade = ApplicationFacade::getInstance();
    for (int i = 0; i < repeats; ++i) {
        auto field = facade.gameArea();
        if (!field)
            break;
        field->clearLevel();
        const auto start = std::chrono::steady_clock::now();
        facade.sendNotification("create_level");
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return seconds;
}

void reportSpeeds() {
    double lowest = -1;
    std::string slowest;
    // Simulated per processor second too: on a busy machine the wall time also counts other programs.
    std::printf("\n%-30s %12s %10s %10s  %s\n", "script", "simulated s", "sim/wall", "sim/cpu", "result");
    for (const auto& level : levels()) {
        if (level.wall <= 0)
            continue;
        const double ratio = level.simulated / level.wall;
        std::printf("%-30s %12.1f %10.0f %10.0f  %s\n", level.name.c_str(), level.simulated, ratio,
                    level.cpu > 0 ? level.simulated / level.cpu : 0, level.last.c_str());
        if (lowest < 0 || ratio < lowest) {
            lowest = ratio;
            slowest = level.name;
        }
    }
    if (lowest >= 0)
        std::printf("lowest: %.0f times real time (%s); goal: at least 1000\n", lowest, slowest.c_str());
}

bool reportBuild() {
    const auto [key, children] = largestLevel();
    if (key.empty())
        return true;
    // Opens the level (played untouched for a moment), then builds it again and again on its play field.
    LevelScript none;
    if (!session().play(key, none)) {
        std::fprintf(stderr, "bench_levels: %s\n", session().error().c_str());
        return false;
    }
    constexpr int REPEATS = 50;
    auto seconds = buildTimes(REPEATS);
    if (seconds.empty()) {
        std::fprintf(stderr, "bench_levels: no play field to build %s on\n", key.c_str());
        return false;
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf(
        "build of the largest level, %s (%zu children), %zu builds: median %.2f ms, fastest %.2f ms, "
        "slowest %.2f ms; goal: under 5 ms\n",
        key.c_str(), children, seconds.size(), seconds[seconds.size() / 2] * 1e3, seconds.front() * 1e3,
        seconds.back() * 1e3);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::ScopedLogSink quiet([](std::string_view, std::string_view) {});
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(TB_SOURCE_DIR) / "assets" / "scripts"))
        if (e.path().extension() == ".txt")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string error;
        auto script = LevelScript::load(f, error);
        if (!script) {
            std::fprintf(stderr, "bench_levels: %s\n", error.c_str());
            return 1;
        }
        std::string name = f.stem().string(), key = name;
        if (const auto stars = key.rfind(".stars"); stars != std::string::npos && stars + 6 == key.size())
            key.resize(stars);
        levels().push_back({name, key, *script, 0, 0, 0, {}});
    }
    sessionSlot() = std::make_unique<LevelSession>(LevelSession::Options{false, TB_PACKAGE_DIR, {}, 30});
    if (!session().start()) {
        std::fprintf(stderr, "bench_levels: %s\n", session().error().c_str());
        return 1;
    }
    for (auto& level : levels())
        benchmark::RegisterBenchmark(level.name.c_str(), play, &level)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportSpeeds();
    const bool built = reportBuild();
    sessionSlot().reset();
    return built ? 0 : 1;
}
