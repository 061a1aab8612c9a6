// The scene both display benchmarks draw: 2,000 images from one 256 x 256 atlas page of 64 cells, in 20
// groups of 100 under the stage at the design size, each turned, scaled and placed about its centre. Also
// the same quads as a hand-built list (each sprite's transform and page coordinates, worked out once, as
// the scene graph keeps them), and the fastest-frame record both benchmarks print.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Matrix.h"
#include "platform/display/Renderer.h"
#include "platform/display/SoftwareSurface.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

namespace sprite_scene {

using namespace platform::display;

constexpr int kSprites = 2000;
constexpr int kGroup = 100;
constexpr int kWidth = 768, kHeight = 1364;
constexpr int kPage = 256, kCell = 32;
constexpr int kCells = (kPage / kCell) * (kPage / kCell);

// A page with colour gradients and transparent holes, so that a rasteriser has real blending to do.
inline platform::Bitmap pageImage() {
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

// Cell i of the page is "sprite_<100 + i>", row by row.
inline std::string atlasXml() {
    std::string xml = "<TextureAtlas>";
    for (int i = 0; i < kCells; ++i) {
        const int x = (i % (kPage / kCell)) * kCell, y = (i / (kPage / kCell)) * kCell;
        xml += "<SubTexture name=\"sprite_" + std::to_string(100 + i) + "\" x=\"" + std::to_string(x) +
               "\" y=\"" + std::to_string(y) + "\" width=\"32\" height=\"32\"/>";
    }
    return xml + "</TextureAtlas>";
}

struct Placement {
    float x, y, rotation, scale;
};

inline Placement placement(int i) {
    return {static_cast<float>((i * 37) % (kWidth - 40) + 20),
            static_cast<float>((i * 53) % (kHeight - 40) + 20), static_cast<float>(i) * 0.013f,
            0.75f + static_cast<float>(i % 5) * 0.1f};
}

// The fastest frame of each side, in milliseconds: the least disturbed by other work on the machine.
class FastestFrames {
  public:
    void record(const std::string& side, std::chrono::steady_clock::time_point begin) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        double& best = best_[side];
        if (best == 0 || ms < best)
            best = ms;
    }
    double operator[](const std::string& side) const {
        const auto it = best_.find(side);
        return it == best_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> best_;
};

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
            if (i % kGroup == 0) {
                group = std::make_shared<Sprite>();
                stage->addChild(group);
            }
            auto img = std::make_shared<Image>(frames[static_cast<std::size_t>(i) % frames.size()]);
            const Placement p = placement(i);
            img->setPivot(kCell / 2, kCell / 2);
            img->setPosition(p.x, p.y);
            img->setRotation(p.rotation);
            img->setScale(p.scale);
            group->addChild(img);
        }
    }
};

// A sprite as a hand-written loop keeps it: its transform (the pivot folded in), its frame's box (all the
// cells are 32 x 32 here, but a sprite list holds each frame's size, as the scene graph's images do) and
// its page coordinates.
struct HandQuad {
    Matrix m;
    Rectangle box;
    float u0, v0, u1, v1;
};

inline std::vector<HandQuad> handQuads() {
    std::vector<HandQuad> quads;
    for (int i = 0; i < kSprites; ++i) {
        const Placement p = placement(i);
        const int cell = i % kCells;
        const float u0 = static_cast<float>((cell % (kPage / kCell)) * kCell) / kPage;
        const float v0 = static_cast<float>((cell / (kPage / kCell)) * kCell) / kPage;
        const float du = static_cast<float>(kCell) / kPage;
        quads.push_back({Matrix::compose(p.x, p.y, kCell / 2, kCell / 2, p.scale, p.scale, p.rotation),
                         {0, 0, kCell, kCell},
                         u0,
                         v0,
                         u0 + du,
                         v0 + du});
    }
    return quads;
}

// The vertices of quad k are 4k..4k+3, the same for any list of quads.
inline std::vector<int> handIndices(int quads) {
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(quads) * 6);
    for (int k = 0; k < quads; ++k) {
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(4 * k + i);
    }
    return indices;
}

// Writes the quad's four corners, white and opaque, at `out` and gives the end, unless the quad lies wholly
// outside 0..width x 0..height: the same culling test and the same vertices as the renderer's.
inline Renderer::Vertex* appendHandQuad(Renderer::Vertex* out, const HandQuad& q, float width, float height) {
    const Matrix& m = q.m;
    const float l = q.box.x, t = q.box.y, r = q.box.x + q.box.width, b = q.box.y + q.box.height;
    const float x0 = m.a * l + m.c * t + m.tx, y0 = m.b * l + m.d * t + m.ty;
    const float x1 = m.a * r + m.c * t + m.tx, y1 = m.b * r + m.d * t + m.ty;
    const float x2 = m.a * r + m.c * b + m.tx, y2 = m.b * r + m.d * b + m.ty;
    const float x3 = m.a * l + m.c * b + m.tx, y3 = m.b * l + m.d * b + m.ty;
    if (std::max(std::max(x0, x1), std::max(x2, x3)) < 0 ||
        std::min(std::min(x0, x1), std::min(x2, x3)) > width ||
        std::max(std::max(y0, y1), std::max(y2, y3)) < 0 ||
        std::min(std::min(y0, y1), std::min(y2, y3)) > height)
        return out;
    constexpr std::uint32_t white = 0xFFFFFFFF;
    out[0] = {x0, y0, white, q.u0, q.v0};
    out[1] = {x1, y1, white, q.u1, q.v0};
    out[2] = {x2, y2, white, q.u1, q.v1};
    out[3] = {x3, y3, white, q.u0, q.v1};
    return out + 4;
}

}  // namespace sprite_scene
