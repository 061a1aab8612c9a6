// Draws the 2,000 sprites of the shared scene through the scene graph, and the same quads as one bare
// SDL_RenderGeometry batch, on SDL's software renderer at the design size; prints both and their ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "SpriteScene.h"

using namespace sprite_scene;

namespace {

// Times two ways of drawing the same quads, each on a surface of its own scene. Both benchmarks
// record every frame in this shared object under a fixed name, and main reads the two minima by
// those names once all runs are over.
FastestFrames fastest;

void BM_SceneGraph(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        scene.stage->render(scene.renderer);
        benchmark::DoNotOptimize(scene.surface.surface()->pixels);
        fastest.record("scene graph", begin);
    }
    // One more frame, outside the timing and after the reset, so that the counter speaks of a
    // single frame.
    scene.renderer.resetStats();
    scene.stage->render(scene.renderer);
    state.counters["draw_calls"] = scene.renderer.drawCalls();
}

void BM_BareGeometry(benchmark::State& state) {
    Scene scene;  // the same page, uploaded the same way
    scene.stage->render(scene.renderer);
    SDL_Renderer* sdl = scene.surface.renderer();
    SDL_Texture* tex = nullptr;
    {
        // Upload a page of the same pixels for the bare batch.
        const platform::Bitmap img = pageImage();
        tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
        SDL_UpdateTexture(tex, nullptr, img.rgba.data(), kPage * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    // Room for every quad, 8,000 vertices. Culled quads write nothing and leave no gap, so the
    // list is then cut to what was written: with 3 quads culled, 7,988 vertices and 11,982
    // indices.
    std::vector<Renderer::Vertex> vertices(kSprites * 4);
    Renderer::Vertex* end = vertices.data();
    for (const HandQuad& q : handQuads()) end = appendHandQuad(end, q, kWidth, kHeight);
    vertices.resize(static_cast<std::size_t>(end - vertices.data()));
    const std::vector<int> indices = handIndices(static_cast<int>(vertices.size() / 4));
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // The cast needs Renderer::Vertex to have the layout of SDL_Vertex: two floats, four
        // colour bytes, two floats.
        SDL_RenderGeometry(sdl, tex, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        benchmark::DoNotOptimize(scene.surface.surface()->pixels);
        fastest.record("bare batch", begin);
    }
    // Must come before the scene goes, as the texture belongs to the scene's renderer.
    SDL_DestroyTexture(tex);
}

BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareGeometry)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double graph = fastest["scene graph"], bare = fastest["bare batch"];
    // A side that did not run reads as 0, and then no ratio is printed.
    if (graph > 0 && bare > 0) {
        std::printf(
            "fastest frame: scene graph %.3f ms, bare batch %.3f ms, ratio %.3f (goal: at most 1.3)\n", graph,
            bare, graph / bare);
    }
    return 0;
}
