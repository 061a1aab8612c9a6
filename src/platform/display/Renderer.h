#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Bitmap.h"
#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"

struct SDL_Renderer;

namespace platform::display {

class DisplayObject;

enum class BlendMode { Normal, Add };

// The SDL2 backend. It takes an SDL_Renderer it does not own (accelerated, or SDL's software renderer
// into a surface) and draws textured, tinted quads through SDL_RenderGeometry, batching consecutive
// quads that share a page and a blend mode into one call.
//
// Destroy the Renderer before the SDL_Renderer: it releases the page textures it uploaded.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    int outputWidth() const;
    int outputHeight() const;

    // Fills the whole output with a colour (0xRRGGBB).
    void clear(std::uint32_t rgb, float alpha = 1);

    // One quad: `rect` in the space that `matrix` maps to the output; the texture (null: a solid quad)
    // spans the rectangle; `rgb` tints it, `alpha` fades it. Quads with non-finite corners are skipped.
    void drawQuad(const Texture* texture, const Matrix& matrix, const Rectangle& rect, std::uint32_t rgb,
                  float alpha, BlendMode blend = BlendMode::Normal);
    // Sends the pending batch to SDL.
    void flush();

    // Limits drawing to a rectangle of output pixels; nullopt draws everywhere.
    void setClip(std::optional<Rectangle> clip);

    // Draws `object` (its own space mapped by `matrix`) into a transparent picture of the given pixel
    // size and reads it back, with straight alpha. Empty on failure.
    platform::Bitmap renderToImage(DisplayObject& object, const Matrix& matrix, int width, int height);

    // The pixels of the current output (the frame just drawn, before it is presented).
    platform::Bitmap readPixels();

    // Off: finished batches are counted and dropped, and clears skipped, instead of being sent to SDL, so
    // that a benchmark times the scene graph's own work (transforms, batching) without the rasteriser.
    // On by default.
    void setRasterising(bool on) { rasterising_ = on; }

    // SDL draw calls since the last resetStats().
    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

    // Uploads a page now, if it is not yet, and frees its memory copy; false when it cannot be (logged).
    bool upload(Texture::Page& page);
    // Makes a page's texture now, its pixels still to come through uploadRows (Texture::PageRows); false
    // when it cannot be made (logged) or the page already has one.
    bool makeTexture(Texture::Page& page);
    // Puts rows [y, y + count) of a page into its texture (made by makeTexture).
    static void uploadRows(Texture::Page& page, int y, int count, const std::uint8_t* rgba);

    // The renderer that takes every new page as it is made (Texture::fromImage): uploaded at once, its
    // memory copy freed, rather than held until its first draw. The game's renderer sets itself; without
    // one (null, the default) pages upload on their first draw. A renderer that goes stops being it.
    static void setPageTarget(Renderer* renderer);
    static Renderer* pageTarget();

    // Used by Texture::Page when a page goes away.
    static void forgetPage(Texture::Page& page);

  private:
    struct State;
    void* handleFor(const Texture& texture);
    void setBatch(void* handle, BlendMode blend);

    SDL_Renderer* sdl_;
    std::shared_ptr<State> state_;
    struct Vertex {
        float x, y;
        std::uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    void* batchHandle_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    int drawCalls_ = 0;
    bool rasterising_ = true;
};

}  // namespace platform::display
