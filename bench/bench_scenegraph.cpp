// The scene graph's own cost, without the rasteriser: the same 2,000 sprites as bench_display (20 groups
// of 100 under the stage), walked by the scene graph into its vertex batch, against building the same
// vertex array by hand from the same placements. The renderer's batches are dropped instead of drawn on
// both sides, so the figure is the transform walk and the batch building alone (the scene graph culls
// nothing: every sprite is transformed and batched). Prints both and their ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform::display;

namespace {

constexpr int kSprites = 2000;
constexpr int kWidth = 768, kHeight = 1364;
constexpr int kPage = 256, kCell = 32;

platform::Bitmap pageImage() {
    platform::Bitmap img;
    img.width = img.height = kPage;
    img.rgba.assign(static_cast<std::size_t>(kPage) * kPage * 4, 0xFF);
    return img;
}

std::string atlasXml() {
    std::string xml = "<TextureAtlas>";
    for (int i = 0; i < (kPage / kCell) * (kPage / kCell); ++i) {
        const int x = (i % (kPage / kCell)) * kCell, y = (i / (kPage / kCell)) * kCell;
        xml += "<SubTexture name=\"sprite_" + std::to_string(100 + i) + "\" x=\"" + std::to_string(x) +
               "\" y=\"" + std::to_string(y) + "\" width=\"32\" height=\"32\"/>";
    }
    return xml + "</TextureAtlas>";
}

std::map<std::string, double> fastestFrame;

void recordFrame(const char* side, std::chrono::steady_clock::time_point begin) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    double& best = fastestFrame[side];
    if (best == 0 || ms < best)
        best = ms;
}

struct Placement {
    float x, y, rotation, scale;
};

Placement placement(int i) {
    return {static_cast<float>((i * 37) % (kWidth - 40) + 20),
            static_cast<float>((i * 53) % (kHeight - 40) + 20), static_cast<float>(i) * 0.013f,
            0.75f + static_cast<float>(i % 5) * 0.1f};
}

struct Scene {
    SoftwareSurface surface{kWidth, kHeight};
    Renderer renderer{surface.renderer()};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(kWidth, kHeight);
    std::shared_ptr<Texture> page = Texture::fromImage(pageImage());
    TextureAtlas atlas{page, atlasXml()};

    Scene() {
        renderer.setRasterising(false);
        const auto frames = atlas.getTextures("sprite_");
        std::shared_ptr<Sprite> group;
        for (int i = 0; i < kSprites; ++i) {
            if (i % 100 == 0) {
                group = std::make_shared<Sprite>();
                stage->addChild(group);
            }
            auto img = std::make_shared<Image>(frames[static_cast<std::size_t>(i) % frames.size()]);
            const Placement p = placement(i);
            img->setPivot(16, 16);
            img->setPosition(p.x, p.y);
            img->setRotation(p.rotation);
            img->setScale(p.scale);
            group->addChild(img);
        }
    }
};

void BM_SceneGraphWalk(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        scene.stage->render(scene.renderer);
        recordFrame("scene graph", begin);
    }
    scene.renderer.resetStats();
    scene.stage->render(scene.renderer);
    state.counters["batches"] = scene.renderer.drawCalls();
}

// The same vertices and indices, computed each frame from the placements as a hand-written loop would.
void BM_HandBuiltVertices(benchmark::State& state) {
    std::vector<Placement> placements;
    for (int i = 0; i < kSprites; ++i) placements.push_back(placement(i));
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(kSprites * 4);
    indices.reserve(kSprites * 6);
    const int cells = (kPage / kCell) * (kPage / kCell);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        vertices.clear();
        indices.clear();
        for (int i = 0; i < kSprites; ++i) {
            const Placement& p = placements[static_cast<std::size_t>(i)];
            const int cell = i % cells;
            const float u0 = static_cast<float>((cell % (kPage / kCell)) * kCell) / kPage;
            const float v0 = static_cast<float>((cell / (kPage / kCell)) * kCell) / kPage;
            const float du = static_cast<float>(kCell) / kPage;
            const float cs = std::cos(p.rotation) * p.scale, sn = std::sin(p.rotation) * p.scale;
            const float lx[4] = {-16, 16, 16, -16}, ly[4] = {-16, -16, 16, 16};
            const float us[4] = {u0, u0 + du, u0 + du, u0}, vs[4] = {v0, v0, v0 + du, v0 + du};
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < 4; ++k) {
                vertices.push_back(SDL_Vertex{{p.x + cs * lx[k] - sn * ly[k], p.y + sn * lx[k] + cs * ly[k]},
                                              {255, 255, 255, 255},
                                              {us[k], vs[k]}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
        recordFrame("hand-built", begin);
    }
}

BENCHMARK(BM_SceneGraphWalk)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_HandBuiltVertices)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double graph = fastestFrame["scene graph"], hand = fastestFrame["hand-built"];
    if (graph > 0 && hand > 0) {
        std::printf(
            "fastest frame: scene graph %.3f ms, hand-built vertices %.3f ms, ratio %.3f (goal: at most "
            "1.5)\n",
            graph, hand, graph / hand);
    }
    return 0;
}
