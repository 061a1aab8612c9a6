// Desktop frame time of a level: the level (argument 1, a key of the level table) played untouched in a
// window for 30 simulated seconds, every frame drawn and presented as fast as it can (no vertical sync).
// Prints the mean time the game's own thread spends on a frame (its CPU time: what the driver's threads or
// the display server rasterise afterwards is not in it, as the browser's GPU process is not in the web
// figure), the figure the web build's benchmark (bench_web.js) sets its own against. Needs a display
// (under a virtual one: xvfb-run -a env SDL_VIDEODRIVER=x11 bench_frame KEY).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "LevelSession.h"
#include "platform/base/Log.h"

namespace {

std::unique_ptr<LevelSession>& sessionSlot() {
    static std::unique_ptr<LevelSession> s;
    return s;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Played {
    double cpu = 0;
    double frames = 0;
};

void play(benchmark::State& state, const std::string& key, Played* played) {
    for (auto _ : state) {
        const double before = threadSeconds();
        auto still = sessionSlot()->untouched(key);
        const double spent = threadSeconds() - before;
        if (!still) {
            state.SkipWithError(sessionSlot()->error().c_str());
            return;
        }
        state.SetIterationTime(std::max(spent, 1e-9));
        played->cpu += spent;
        played->frames += static_cast<double>(still->outcome.tick);
    }
    state.counters["ms_per_frame"] = played->frames > 0 ? 1000.0 * played->cpu / played->frames : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: bench_frame KEY [benchmark options]\n");
        return 2;
    }
    const std::string key = argv[1];
    // The frame's own cost, not the display's refresh: no wait for vertical sync on present.
    setenv("SDL_RENDER_VSYNC", "0", 0);
    platform::ScopedLogSink quiet([](std::string_view, std::string_view) {});
    LevelSession::Options options;
    options.window = true;
    options.paced = false;
    options.packageDir = TB_PACKAGE_DIR;
    sessionSlot() = std::make_unique<LevelSession>(options);
    if (!sessionSlot()->start()) {
        std::fprintf(stderr, "bench_frame: %s\n", sessionSlot()->error().c_str());
        return 1;
    }
    Played played;
    benchmark::RegisterBenchmark(key.c_str(), play, key, &played)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    int rest = argc - 1;
    benchmark::Initialize(&rest, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sessionSlot().reset();
    if (played.frames <= 0)
        return 1;
    std::printf("desktop frame: %.3f ms (%s, %.0f frames)\n", 1000.0 * played.cpu / played.frames,
                key.c_str(), played.frames);
    return 0;
}
