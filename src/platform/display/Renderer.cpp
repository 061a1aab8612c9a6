/*
 * Collects quads in one vertex buffer and sends them to SDL as a batch when the page or blend mode
 * changes, or before a clear, a clip or target change or a pixel read. Those steps flush first
 * because queued quads are drawn with whatever SDL state is in force when they are sent. Page
 * textures are made on first draw or ahead of it, and each belongs to one renderer: State lists
 * its pages, and a page points back through a weak owner_ and a raw ownerKey_.
 */
#include "platform/display/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextureMemory.h"

namespace platform::display {

// Shared so that a page can tell through its weak owner_ whether its renderer still exists. The
// page pointers do not own: forgetPage must take a page out before it dies, or ~Renderer would
// touch freed memory.
struct Renderer::State {
    SDL_Renderer* sdl = nullptr;
    std::unordered_set<Texture::Page*> pages;
};

namespace {
Renderer* gPageTarget = nullptr;  // main thread only, like every display object
}

// flush hands the Vertex array to SDL by a cast, so size and field offsets have to match
// SDL_Vertex exactly.
static_assert(sizeof(SDL_Vertex) == sizeof(Renderer::Vertex), "vertex layout");
static_assert(offsetof(SDL_Vertex, color) == offsetof(Renderer::Vertex, colour), "vertex layout");
static_assert(offsetof(SDL_Vertex, tex_coord) == offsetof(Renderer::Vertex, u), "vertex layout");

// A region at x 50, 100 wide, on a page 200 wide gives u0 0.25 and u1 0.75. Without a page of
// positive size the result is the default full range, which avoids a division by zero.
TextureCoords TextureCoords::of(const Texture& texture) {
    const Texture::Page* page = texture.page().get();
    if (!page || page->width() <= 0 || page->height() <= 0)
        return {};
    const Rectangle& pr = texture.pageRegion();
    const float iw = 1.f / static_cast<float>(page->width()), ih = 1.f / static_cast<float>(page->height());
    return {pr.x * iw, pr.y * ih, pr.right() * iw, pr.bottom() * ih};
}

Renderer::Renderer(SDL_Renderer* renderer) : sdl_(renderer), state_(std::make_shared<State>()) {
    state_->sdl = renderer;
    // Makes storage for the first 1024 quads, so the batch pointers are set before anything is
    // drawn.
    growBatch();
}

Renderer::~Renderer() {
    if (gPageTarget == this)
        setPageTarget(nullptr);
    // Pages can outlive the renderer. Their textures go now, while the SDL_Renderer still exists,
    // and the cleared handle makes each page count as not uploaded.
    for (Texture::Page* page : state_->pages) {
        if (page->handle_)
            SDL_DestroyTexture(static_cast<SDL_Texture*>(page->handle_));
        page->handle_ = nullptr;
        page->owner_.reset();
        page->ownerKey_ = nullptr;
    }
    state_->pages.clear();
}

void Renderer::forgetPage(Texture::Page& page) {
    if (!page.handle_)
        return;
    // The texture is destroyed only if its renderer is still there.
    if (auto owner = page.owner_.lock()) {
        auto* state = static_cast<State*>(owner.get());
        state->pages.erase(&page);
        SDL_DestroyTexture(static_cast<SDL_Texture*>(page.handle_));
    }
    page.handle_ = nullptr;
}

int Renderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int Renderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

void Renderer::clear(std::uint32_t rgb, float alpha) {
    // Sends quads queued before the clear first, so they end up under the fill and not on top of
    // it.
    flush();
    if (!rasterising_)
        return;
    SDL_SetRenderDrawColor(sdl_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                           static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f));
    SDL_RenderClear(sdl_);
}

// The slow path of pageHandle: uploads a page that has no texture yet, and refuses one that
// another renderer made. uploadFailed_ makes the refusal log once per page, not once per draw.
void* Renderer::handleFor(Texture::Page& page) {
    // A page keeps its handle only while the renderer that made it exists (~Renderer clears it).
    if (page.handle_ && page.ownerKey_ == state_.get())
        return page.handle_;
    if (page.handle_) {
        auto owner = page.owner_.lock();
        if (owner.get() == state_.get())
            return page.handle_;
        if (!page.uploadFailed_) {
            platform::log("display", "Error. Renderer: a texture page belongs to another renderer");
            page.uploadFailed_ = true;
        }
        return nullptr;
    }
    return upload(page) ? page.handle_ : nullptr;
}

void Renderer::setPageTarget(Renderer* renderer) {
    gPageTarget = renderer;
    // A software renderer's textures are SDL's allocations, whose memory can be made ready off the main
    // thread as pages decode.
    SDL_RendererInfo info{};
    // A null renderer switches reserving off; the test order also keeps it from being
    // dereferenced.
    TextureMemory::setReserving(renderer && SDL_GetRendererInfo(renderer->sdl_, &info) == 0 &&
                                (info.flags & SDL_RENDERER_SOFTWARE) != 0);
}

Renderer* Renderer::pageTarget() {
    return gPageTarget;
}

// After success the pixels live only in the texture. A failure is remembered in uploadFailed_, so
// later draws neither retry nor log again.
bool Renderer::upload(Texture::Page& page) {
    if (page.handle_)
        return page.ownerKey_ == state_.get();
    if (page.uploadFailed_)
        return false;
    const platform::Bitmap& img = page.image_;
    if (img.empty()) {
        page.uploadFailed_ = true;
        platform::log("display", "Error. Renderer: a texture page has no pixels left to upload");
        return false;
    }
    if (!makeTexture(page)) {
        page.uploadFailed_ = true;
        return false;
    }
    // The last argument is the row length in bytes, 4 per pixel: a page 50 wide has rows of 200.
    // The copy must be complete before image_ is emptied below.
    SDL_UpdateTexture(static_cast<SDL_Texture*>(page.handle_), nullptr, img.rgba.data(), img.width * 4);
    // The renderer holds the pixels now (the software renderer in its own surface).
    page.image_ = platform::Bitmap{};
    return true;
}

bool Renderer::makeTexture(Texture::Page& page) {
    if (page.handle_)
        return false;
    SDL_Texture* tex = nullptr;
    {
        // A software renderer's texture is a zero-filled surface of the page's size.
        const TextureMemory::Scope large;
        tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page.width_,
                                page.height_);
    }
    if (!tex) {
        platform::log("display", std::string("Error. Renderer: cannot create a texture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    page.handle_ = tex;
    page.owner_ = state_;
    // The raw address lets pageHandle check the owner by a plain comparison on each draw, without
    // locking owner_.
    page.ownerKey_ = state_.get();
    state_->pages.insert(&page);
    return true;
}

// Static because the page's own handle names the texture. `rgba` points at row y, not at the top
// of the page, with rows packed without gaps.
void Renderer::uploadRows(Texture::Page& page, int y, int count, const std::uint8_t* rgba) {
    // A page whose renderer has gone has no texture left to fill.
    if (!page.handle_ || page.owner_.expired())
        return;
    const SDL_Rect rows{0, y, page.width_, count};
    SDL_UpdateTexture(static_cast<SDL_Texture*>(page.handle_), &rows, rgba, page.width_ * 4);
}

void Renderer::drawQuad(const Texture* texture, const Matrix& m, const Rectangle& rect, std::uint32_t rgb,
                        float alpha, BlendMode blend) {
    // Written as a negation so that a NaN alpha is rejected too.
    if (!(alpha > 0))
        return;
    if (!texture) {
        addQuad<true>(nullptr, blend, m, rect, TextureCoords{}, vertexColour(rgb, alpha));
        return;
    }
    Texture::Page* page = texture->page().get();
    if (!page)
        return;
    if (void* handle = handleFor(*page))
        addQuad<true>(handle, blend, m, rect, TextureCoords::of(*texture), vertexColour(rgb, alpha));
}

void Renderer::makeRoom(void* handle, BlendMode blend) {
    // The flush has to come before the new page and blend mode are stored, since it draws with the
    // stored ones. An empty batch just takes them over.
    if (batchEnd_ != vertices_.data() && (handle != batchHandle_ || blend != batchBlend_))
        flush();
    batchHandle_ = handle;
    batchBlend_ = blend;
    // A full buffer grows instead of being sent, so a long run of quads from one page stays a
    // single draw call.
    if (batchEnd_ == batchLimit_)
        growBatch();
}

void Renderer::growBatch() {
    // Kept as an offset because the resize may move the vertices, which would leave both batch
    // pointers dangling.
    const std::size_t pending = static_cast<std::size_t>(batchEnd_ - vertices_.data());
    // Four vertices make a quad, so half the vertex count is twice the quads: 4096 vertices hold
    // 1024 quads and grow to 2048.
    const std::size_t quads = std::max<std::size_t>(1024, vertices_.size() / 2);
    vertices_.resize(quads * 4);
    batchEnd_ = vertices_.data() + pending;
    batchLimit_ = vertices_.data() + vertices_.size();
    const std::size_t from = indices_.size() / 6;
    indices_.resize(quads * 6);
    // Earlier entries stay valid, so only the added quads are filled in. Quad 1 gets 4, 5, 6 and
    // 4, 6, 7: two triangles that share a diagonal.
    for (std::size_t k = from; k < quads; ++k) {
        const int first = static_cast<int>(k * 4);
        int* idx = indices_.data() + k * 6;
        idx[0] = first;
        idx[1] = first + 1;
        idx[2] = first + 2;
        idx[3] = first;
        idx[4] = first + 2;
        idx[5] = first + 3;
    }
}

void Renderer::flush() {
    const int vertexCount = static_cast<int>(batchEnd_ - vertices_.data());
    if (vertexCount == 0)
        return;
    // Six indices for every four vertices: 8 vertices use the first 12 indices.
    const int indexCount = vertexCount / 4 * 6;
    // Only the end pointer goes back; the vertices stay in place for the call below. A batch sink
    // therefore gets pointers into a buffer that the next quads overwrite.
    batchEnd_ = vertices_.data();
    ++drawCalls_;
    if (!rasterising_) {
        if (batchSink_)
            batchSink_(vertices_.data(), vertexCount, indices_.data(), indexCount);
        return;
    }
    // Set for each batch because a page may be drawn in both modes. SDL takes the mode from the
    // texture, or from the renderer's draw state when there is none.
    const SDL_BlendMode mode = batchBlend_ == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    auto* tex = static_cast<SDL_Texture*>(batchHandle_);
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, mode);
    }
    SDL_RenderGeometry(sdl_, tex, reinterpret_cast<const SDL_Vertex*>(vertices_.data()), vertexCount,
                       indices_.data(), indexCount);
}

void Renderer::setCullArea(float width, float height) {
    // An output size that could not be read stays 0 and turns culling off, so no quad is lost to
    // an unknown area.
    const bool known = width > 0 && height > 0;
    const float inf = std::numeric_limits<float>::infinity();
    cullLeft_ = known ? 0 : -inf;
    cullTop_ = known ? 0 : -inf;
    cullRight_ = known ? width : inf;
    cullBottom_ = known ? height : inf;
}

void Renderer::setClip(std::optional<Rectangle> clip) {
    // Queued quads belong to the old clip and have to reach SDL before it changes.
    flush();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    setCullArea(static_cast<float>(w), static_cast<float>(h));
    if (!clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->width),
               static_cast<int>(clip->height)};
    if (r.w <= 0 || r.h <= 0) {
        r = SDL_Rect{0, 0, 0, 0};
    } else {
        // Nothing outside the clip is drawn: quads beyond it need not be batched (the clip may reach
        // past the output; the cull area never does more than SDL would).
        cullLeft_ = static_cast<float>(r.x);
        cullTop_ = static_cast<float>(r.y);
        cullRight_ = static_cast<float>(r.x + r.w);
        cullBottom_ = static_cast<float>(r.y + r.h);
    }
    SDL_RenderSetClipRect(sdl_, &r);
}

namespace {

platform::Bitmap readTarget(SDL_Renderer* sdl, int w, int h) {
    platform::Bitmap img;
    img.width = w;
    img.height = h;
    // The cast comes first so that the whole product is worked out in size_t and not in int.
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        platform::log("display", std::string("Error. Renderer: cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return img;
}

}  // namespace

// Draws into a temporary target, then puts back the render target, clip and cull area that were in
// force, so it can be called in the middle of a frame.
platform::Bitmap Renderer::renderToImage(DisplayObject& object, const Matrix& matrix, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    // Quads already queued are meant for the current target, so they go out before the switch.
    flush();
    SDL_Texture* target =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        platform::log("display",
                      std::string("Error. Renderer: cannot create a render target: ") + SDL_GetError());
        return {};
    }
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(sdl_);
    if (clipped)
        SDL_RenderGetClipRect(sdl_, &clip);
    const float cull[4] = {cullLeft_, cullTop_, cullRight_, cullBottom_};
    SDL_SetRenderTarget(sdl_, target);
    SDL_RenderSetClipRect(sdl_, nullptr);
    // The target has its own size; the old cull edges could drop quads that belong in the picture.
    setCullArea(static_cast<float>(width), static_cast<float>(height));
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    object.draw(*this, matrix, 1);
    // The object's last batch is still queued here and would otherwise be missing from the read
    // and land on the previous target.
    flush();
    platform::Bitmap img = readTarget(sdl_, width, height);
    SDL_SetRenderTarget(sdl_, previous);
    SDL_RenderSetClipRect(sdl_, clipped ? &clip : nullptr);
    cullLeft_ = cull[0];
    cullTop_ = cull[1];
    cullRight_ = cull[2];
    cullBottom_ = cull[3];
    SDL_DestroyTexture(target);
    // Drawing over transparent black leaves colours multiplied by their coverage; undo that.
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        // Alpha 0 would divide by zero and 255 needs no change, so both are skipped.
        const unsigned a = img.rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        // A channel of 200 drawn at alpha 128 is stored as about 100, and 100 * 255 / 128 gives
        // 199. The min caps values above their alpha: 129 at alpha 128 would give 256 and wrap to
        // 0.
        for (int c = 0; c < 3; ++c)
            img.rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, img.rgba[i + c] * 255u / a));
    }
    return img;
}

platform::Bitmap Renderer::readPixels() {
    // Includes the quads still waiting in the batch in the pixels read.
    flush();
    return readTarget(sdl_, outputWidth(), outputHeight());
}

}  // namespace platform::display
