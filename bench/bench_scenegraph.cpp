// The scene graph's own cost, without the rasteriser: the 2,000 sprites of bench_display walked by the
// scene graph into its vertex batch (transforms, culling against the output, batch building), against
// the same vertex array built by a hand-written loop. Both sides do the same work for this still scene:
// each keeps its sprites' transforms, frame boxes and page coordinates from the first frame (the scene
// graph in its cached world transforms and images, the loop in its list), maps each sprite's box through
// its transform, culls those wholly outside the output and writes the survivors' vertices into a reused
// buffer whose indices never change. The renderer's batches are dropped instead of drawn. Before timing,
// one frame of each is compared: the same vertices in the same order, or the benchmark fails. Prints both
// and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "SpriteScene.h"

using namespace sprite_scene;

namespace {

FastestFrames fastest;

// One hand-built frame into `out` (room for every sprite); gives the end of what was written.
Renderer::Vertex* handBuiltFrame(const std::vector<HandQuad>& quads, Renderer::Vertex* out) {
    for (const HandQuad& q : quads) out = appendHandQuad(out, q, kWidth, kHeight);
    return out;
}

// The scene graph's frame and the hand-built one hold the same vertices (within rounding).
bool sameOutput() {
    Scene scene;
    scene.renderer.setRasterising(false);
    std::vector<Renderer::Vertex> graph;
    std::vector<int> graphIndices;
    scene.renderer.setBatchSink([&](const Renderer::Vertex* v, int n, const int* idx, int ni) {
        graph.insert(graph.end(), v, v + n);
        graphIndices.assign(idx, idx + ni);
    });
    scene.stage->render(scene.renderer);
    std::vector<Renderer::Vertex> hand(kSprites * 4);
    hand.resize(static_cast<std::size_t>(handBuiltFrame(handQuads(), hand.data()) - hand.data()));
    float worst = 0;
    bool same = graph.size() == hand.size() && graphIndices == handIndices(static_cast<int>(hand.size() / 4));
    for (std::size_t i = 0; same && i < hand.size(); ++i) {
        const Renderer::Vertex &g = graph[i], &h = hand[i];
        worst = std::max({worst, std::abs(g.x - h.x), std::abs(g.y - h.y)});
        same = std::abs(g.u - h.u) < 1e-6f && std::abs(g.v - h.v) < 1e-6f && g.colour == h.colour;
    }
    same = same && worst < 1e-3f;
    std::printf("same output: %s (%zu vertices from the scene graph, %zu by hand, largest gap %.6f px)\n",
                same ? "yes" : "NO", graph.size(), hand.size(), worst);
    return same;
}

void BM_SceneGraphWalk(benchmark::State& state) {
    Scene scene;
    scene.renderer.setRasterising(false);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        scene.stage->render(scene.renderer);
        fastest.record("scene graph", begin);
    }
    scene.renderer.resetStats();
    scene.stage->render(scene.renderer);
    state.counters["batches"] = scene.renderer.drawCalls();
}

void BM_HandBuiltVertices(benchmark::State& state) {
    const std::vector<HandQuad> quads = handQuads();
    const std::vector<int> indices = handIndices(kSprites);
    std::vector<Renderer::Vertex> vertices(kSprites * 4);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Renderer::Vertex* end = handBuiltFrame(quads, vertices.data());
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
        fastest.record("hand-built", begin);
    }
}

BENCHMARK(BM_SceneGraphWalk)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_HandBuiltVertices)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!sameOutput())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double graph = fastest["scene graph"], hand = fastest["hand-built"];
    if (graph > 0 && hand > 0) {
        std::printf(
            "fastest frame: scene graph %.3f ms, hand-built vertices %.3f ms, ratio %.3f (goal: at most "
            "1.5)\n",
            graph, hand, graph / hand);
    }
    return 0;
}
