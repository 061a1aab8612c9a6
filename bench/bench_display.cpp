// Draws 2,000 sprites from one atlas page through the scene graph, and the same quads as one bare
// SDL_RenderGeometry batch, on SDL's software renderer at the design size; prints both and their ratio.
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
    img.rgba.resize(static_cast<std::size_t>(kPage) * kPage * 4);
    for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * kPage + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(255 - x);
            p[3] = ((x / 4 + y / 4) % 5 == 0) ? 0 : 255;
        }
    }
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

// The fastest frame of each side, in milliseconds: the least disturbed by other work on the machine.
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

// The scene: 2,000 images in 20 groups of 100 under the stage.
struct Scene {
    SoftwareSurface surface{kWidth, kHeight};
    Renderer renderer{surface.renderer()};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(kWidth, kHeight);
    std::shared_ptr<Texture> page = Texture::fromImage(pageImage());
    TextureAtlas atlas{page, atlasXml()};

    Scene() {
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

void BM_SceneGraph(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        scene.stage->render(scene.renderer);
        benchmark::DoNotOptimize(scene.surface.surface()->pixels);
        recordFrame("scene graph", begin);
    }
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
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const int cells = (kPage / kCell) * (kPage / kCell);
    for (int i = 0; i < kSprites; ++i) {
        const Placement p = placement(i);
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
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        benchmark::DoNotOptimize(scene.surface.surface()->pixels);
        recordFrame("bare batch", begin);
    }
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
    const double graph = fastestFrame["scene graph"], bare = fastestFrame["bare batch"];
    if (graph > 0 && bare > 0) {
        std::printf(
            "fastest frame: scene graph %.3f ms, bare batch %.3f ms, ratio %.3f (goal: at most 1.3)\n", graph,
            bare, graph / bare);
    }
    return 0;
}
