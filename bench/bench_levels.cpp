// Headless play speed: every level with a recorded script (assets/scripts/<key>.txt) played with it
// through the level runner's core, in one start of the game, from the level's first tick to its result.
// Prints, per level, the simulated seconds played per wall-clock second and the lowest of them; goal: at
// least 1000 (a minute of play in under 60 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LevelScript.h"
#include "LevelSession.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;

struct Level {
    std::string key;
    LevelScript script;
    double simulated = 0, wall = 0;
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
        level->simulated += static_cast<double>(outcome->tick) / 60.0;
        level->wall += outcome->wallSeconds;
        level->last = LevelSession::describe(*outcome);
    }
    state.counters["sim_s_per_wall_s"] = level->wall > 0 ? level->simulated / level->wall : 0;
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
        levels().push_back({f.stem().string(), *script, 0, 0, {}});
    }
    sessionSlot() = std::make_unique<LevelSession>(LevelSession::Options{false, TB_PACKAGE_DIR, {}, 30});
    if (!session().start()) {
        std::fprintf(stderr, "bench_levels: %s\n", session().error().c_str());
        return 1;
    }
    for (auto& level : levels())
        benchmark::RegisterBenchmark(level.key.c_str(), play, &level)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sessionSlot().reset();

    double lowest = -1;
    std::string slowest;
    std::printf("\n%-24s %14s %12s  %s\n", "level", "simulated s", "sim/wall", "result");
    for (const auto& level : levels()) {
        if (level.wall <= 0)
            continue;
        const double ratio = level.simulated / level.wall;
        std::printf("%-24s %14.1f %12.0f  %s\n", level.key.c_str(), level.simulated, ratio,
                    level.last.c_str());
        if (lowest < 0 || ratio < lowest) {
            lowest = ratio;
            slowest = level.key;
        }
    }
    if (lowest >= 0)
        std::printf("lowest: %.0f times real time (%s); goal: at least 1000\n", lowest, slowest.c_str());
    return 0;
}
