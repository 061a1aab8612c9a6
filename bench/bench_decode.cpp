// The PNG roads of the loads on the shipped atlas pages: libpng and libspng, each straight into the
// picture's buffer, against SDL_image's libpng road (its surface, then the rows copied out). Each run
// decodes every page once; prints the fastest run of each road and its ratio to SDL_image's (below 1: the
// faster).
//
//   bench_decode [--package DIR] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/PictureDecoder.h"

namespace fs = std::filesystem;
namespace decoder = platform::picture_decoder;

namespace {

// Reads the compressed pages into memory once, then times decoding them all through each of three
// roads. main fills pages before the benchmarks run and the loop only reads them, so disk time
// stays out of the figures. The registered functions differ only in the road and name they hand to
// decodeAll, which keeps the least time per name in fastestRun. main looks the times up by the
// same names afterwards.
std::vector<std::vector<std::uint8_t>> pages;
std::map<std::string, double> fastestRun;

void loadPages(const fs::path& package) {
    std::vector<fs::path> files;
    // With the error code, a missing folder gives an empty walk instead of an exception; main then
    // reports that there are no pages.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(package / "dep/png/x2", ec))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    // A folder walk has no set order; sorting keeps the order of decoding the same on every start.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

void decodeAll(benchmark::State& state, decoder::Road road, const char* name) {
    std::size_t pixels = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // Begins again at zero in each iteration, so the counter gives the pixels of one pass over
        // the pages, not of all passes.
        pixels = 0;
        for (const auto& page : pages) {
            std::string why;
            auto image = decoder::decode(page.data(), page.size(), road, why);
            if (!image) {
                state.SkipWithError(("a page did not decode: " + why).c_str());
                return;
            }
            pixels += image->rgba.size() / 4;
            benchmark::DoNotOptimize(image->rgba.data());
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        // A new entry starts at 0, which stands for no time yet. The map outlives this call, so
        // the minimum also spans the library's repeated calls with other iteration counts.
        double& best = fastestRun[name];
        if (best == 0 || ms < best)
            best = ms;
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
}

void BM_Libpng(benchmark::State& state) {
    decodeAll(state, decoder::Road::Libpng, "libpng");
}
void BM_Spng(benchmark::State& state) {
    decodeAll(state, decoder::Road::Spng, "libspng");
}
void BM_SdlImage(benchmark::State& state) {
    decodeAll(state, decoder::Road::SdlImage, "SDL_image");
}

BENCHMARK(BM_Libpng)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Spng)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SdlImage)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    fs::path package = TB_PACKAGE_DIR;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Takes --package and its value out of the list, since the benchmark library would reject
        // them as unrecognised. A --package with nothing after it stays in and is rejected.
        if (std::string(argv[i]) == "--package" && i + 1 < argc)
            package = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    loadPages(package);
    if (pages.empty()) {
        std::fprintf(stderr, "bench_decode: no pages under %s/dep/png/x2\n", package.string().c_str());
        return 1;
    }
    if (!decoder::haveSpng() || !decoder::haveLibpng()) {
        std::fprintf(stderr, "bench_decode: this build lacks libspng or libpng\n");
        return 1;
    }
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double libpng = fastestRun["libpng"], spng = fastestRun["libspng"], sdl = fastestRun["SDL_image"];
    // A road left out by a benchmark filter has no time, and its 0 suppresses the whole line.
    if (libpng > 0 && spng > 0 && sdl > 0)
        std::printf(
            "fastest run over %zu pages: libpng %.1f ms (ratio %.3f), libspng %.1f ms (ratio %.3f), "
            "SDL_image %.1f ms\n",
            pages.size(), libpng, libpng / sdl, spng, spng / sdl, sdl);
    return 0;
}
