#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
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

// Where a texture's region sits on its page, in page fractions (0..1).
struct TextureCoords {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    static TextureCoords of(const Texture& texture);
};

// The SDL2 backend. It takes an SDL_Renderer it does not own (accelerated, or SDL's software renderer
// into a surface) and draws textured, tinted quads through SDL_RenderGeometry, batching consecutive
// quads that share a page and a blend mode into one call. Quads wholly outside the area SDL would draw
// into (the clip, else the output) are left out of the batch.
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
    // The same for a region of `page` whose coordinates the caller keeps (an image does, per texture),
    // tinted by an opaque vertex colour (see vertexColour).
    void drawPageQuad(Texture::Page& page, const TextureCoords& coords, const Matrix& matrix,
                      const Rectangle& rect, std::uint32_t colour, float alpha,
                      BlendMode blend = BlendMode::Normal) {
        if (!(alpha > 0))
            return;
        if (void* handle = pageHandle(page))
            addQuad<true>(handle, blend, matrix, rect, coords, withAlpha(colour, alpha));
    }

    // For a caller that batches many quads itself (a display container, for its images): the page's
    // texture in this renderer, uploaded if need be; null when the page cannot be drawn. It holds while
    // the page lives.
    void* pageHandle(Texture::Page& page) {
        return page.handle_ && page.ownerKey_ == state_.get() ? page.handle_ : handleFor(page);
    }
    // Batches a quad of that texture whose matrix and rectangle are known to be finite.
    void drawFiniteQuad(void* handle, const Matrix& matrix, const Rectangle& rect,
                        const TextureCoords& coords, std::uint32_t colour,
                        BlendMode blend = BlendMode::Normal) {
        addQuad<false>(handle, blend, matrix, rect, coords, colour);
    }
    // Sends the pending batch to SDL.
    void flush();

    // Limits drawing to a rectangle of output pixels; nullopt draws everywhere.
    void setClip(std::optional<Rectangle> clip);

    // Draws `object` (its own space mapped by `matrix`) into a transparent picture of the given pixel
    // size and reads it back, with straight alpha. Empty on failure.
    platform::Bitmap renderToImage(DisplayObject& object, const Matrix& matrix, int width, int height);

    // The pixels of the current output (the frame just drawn, before it is presented).
    platform::Bitmap readPixels();

    // A batch's vertex, laid out as SDL_Vertex.
    struct Vertex {
        float x, y;
        std::uint32_t colour;  // the bytes r, g, b, a in memory order (see vertexColour)
        float u, v;
    };
    // A vertex colour from 0xRRGGBB and an alpha (above 1 is 1).
    static std::uint32_t vertexColour(std::uint32_t rgb, float alpha = 1) {
        static_assert(std::endian::native == std::endian::little, "vertex colours are stored little-endian");
        return withAlpha(__builtin_bswap32((rgb & 0xFFFFFF) << 8), alpha);
    }
    // A vertex colour with its alpha replaced.
    static std::uint32_t withAlpha(std::uint32_t colour, float alpha) {
        const std::uint32_t a = alpha >= 1 ? 255u : static_cast<std::uint8_t>(alpha * 255.f + 0.5f);
        return (colour & 0xFFFFFF) | a << 24;
    }
    // The 0xRRGGBB of a vertex colour.
    static std::uint32_t rgbOf(std::uint32_t colour) { return __builtin_bswap32(colour) >> 8; }
    // Off: finished batches are counted and handed to the batch sink (if any) instead of SDL, and clears
    // skipped, so that a benchmark times the scene graph's own work (transforms, culling, batching)
    // without the rasteriser. On by default.
    void setRasterising(bool on) { rasterising_ = on; }
    using BatchSink =
        std::function<void(const Vertex* vertices, int vertexCount, const int* indices, int indexCount)>;
    void setBatchSink(BatchSink sink) { batchSink_ = std::move(sink); }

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
    // While a software renderer is the target, pages decoding in rows have their texture's memory made
    // ready on the decoding thread (TextureMemory).
    static void setPageTarget(Renderer* renderer);
    static Renderer* pageTarget();

    // Used by Texture::Page when a page goes away.
    static void forgetPage(Texture::Page& page);

  private:
    struct State;
    void* handleFor(Texture::Page& page);
    // Maps the rectangle's corners, drops the quad when they are not finite (checked when asked) or lie
    // wholly outside the cull area, else appends it to the batch (sending the batch first when the page
    // or blend mode changes).
    template <bool kCheckFinite>
    void addQuad(void* handle, BlendMode blend, const Matrix& m, const Rectangle& rect,
                 const TextureCoords& uv, std::uint32_t colour) {
        const float l = rect.x, t = rect.y, rt = rect.x + rect.width, bt = rect.y + rect.height;
        const float x0 = m.a * l + m.c * t + m.tx, y0 = m.b * l + m.d * t + m.ty;
        const float x1 = m.a * rt + m.c * t + m.tx, y1 = m.b * rt + m.d * t + m.ty;
        const float x2 = m.a * rt + m.c * bt + m.tx, y2 = m.b * rt + m.d * bt + m.ty;
        const float x3 = m.a * l + m.c * bt + m.tx, y3 = m.b * l + m.d * bt + m.ty;
        // A transform that went non-finite (a NaN angle, say) would hand SDL garbage coordinates. Any
        // infinite or NaN corner makes this sum of zero products NaN.
        if constexpr (kCheckFinite) {
            const float probe = (((x0 + x1) + (x2 + x3)) + ((y0 + y1) + (y2 + y3))) * 0.f;
            if (probe != probe)
                return;
        }
        if (std::max(std::max(x0, x1), std::max(x2, x3)) < cullLeft_ ||
            std::min(std::min(x0, x1), std::min(x2, x3)) > cullRight_ ||
            std::max(std::max(y0, y1), std::max(y2, y3)) < cullTop_ ||
            std::min(std::min(y0, y1), std::min(y2, y3)) > cullBottom_)
            return;
        if (handle != batchHandle_ || blend != batchBlend_ || batchEnd_ == batchLimit_)
            makeRoom(handle, blend);
        Vertex* v = batchEnd_;
        v[0] = {x0, y0, colour, uv.u0, uv.v0};
        v[1] = {x1, y1, colour, uv.u1, uv.v0};
        v[2] = {x2, y2, colour, uv.u1, uv.v1};
        v[3] = {x3, y3, colour, uv.u0, uv.v1};
        batchEnd_ = v + 4;
    }
    // Before a quad of another page or blend mode, or when the buffer is full.
    void makeRoom(void* handle, BlendMode blend);
    void growBatch();
    // What SDL would draw into: the clip when one is set, else the output (or the render target).
    void setCullArea(float width, float height);

    SDL_Renderer* sdl_;
    std::shared_ptr<State> state_;
    // The pending batch: the front of `vertices_` up to `batchEnd_`; the buffer only grows. The indices
    // are the same for every batch (quad k uses vertices 4k..4k+3), made as the buffer grows.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    Vertex* batchEnd_ = nullptr;
    Vertex* batchLimit_ = nullptr;
    void* batchHandle_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    // Quads wholly outside left..right x top..bottom are dropped; until the first clip, nothing is.
    float cullLeft_ = -std::numeric_limits<float>::infinity();
    float cullTop_ = -std::numeric_limits<float>::infinity();
    float cullRight_ = std::numeric_limits<float>::infinity();
    float cullBottom_ = std::numeric_limits<float>::infinity();
    int drawCalls_ = 0;
    bool rasterising_ = true;
    BatchSink batchSink_;
};

}  // namespace platform::display
