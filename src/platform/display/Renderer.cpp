#include "platform/display/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/display/DisplayObject.h"

namespace platform::display {

struct Renderer::State {
    SDL_Renderer* sdl = nullptr;
    std::unordered_set<Texture::Page*> pages;
};

namespace {
Renderer* gPageTarget = nullptr;  // main thread only, like every display object
}

static_assert(sizeof(SDL_Vertex) == sizeof(float) * 4 + 4, "vertex layout");

Renderer::Renderer(SDL_Renderer* renderer) : sdl_(renderer), state_(std::make_shared<State>()) {
    state_->sdl = renderer;
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Renderer::~Renderer() {
    if (gPageTarget == this)
        gPageTarget = nullptr;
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
    flush();
    if (!rasterising_)
        return;
    SDL_SetRenderDrawColor(sdl_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                           static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f));
    SDL_RenderClear(sdl_);
}

void* Renderer::handleFor(const Texture& texture) {
    Texture::Page* page = texture.page().get();
    if (!page)
        return nullptr;
    // A page keeps its handle only while the renderer that made it exists (~Renderer clears it).
    if (page->handle_ && page->ownerKey_ == state_.get())
        return page->handle_;
    if (page->handle_) {
        auto owner = page->owner_.lock();
        if (owner.get() == state_.get())
            return page->handle_;
        if (!page->uploadFailed_) {
            platform::log("display", "Error. Renderer: a texture page belongs to another renderer");
            page->uploadFailed_ = true;
        }
        return nullptr;
    }
    return upload(*page) ? page->handle_ : nullptr;
}

void Renderer::setPageTarget(Renderer* renderer) {
    gPageTarget = renderer;
}

Renderer* Renderer::pageTarget() {
    return gPageTarget;
}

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
    SDL_UpdateTexture(static_cast<SDL_Texture*>(page.handle_), nullptr, img.rgba.data(), img.width * 4);
    // The renderer holds the pixels now (the software renderer in its own surface).
    page.image_ = platform::Bitmap{};
    return true;
}

bool Renderer::makeTexture(Texture::Page& page) {
    if (page.handle_)
        return false;
    SDL_Texture* tex =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page.width_, page.height_);
    if (!tex) {
        platform::log("display", std::string("Error. Renderer: cannot create a texture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    page.handle_ = tex;
    page.owner_ = state_;
    page.ownerKey_ = state_.get();
    state_->pages.insert(&page);
    return true;
}

void Renderer::uploadRows(Texture::Page& page, int y, int count, const std::uint8_t* rgba) {
    // A page whose renderer has gone has no texture left to fill.
    if (!page.handle_ || page.owner_.expired())
        return;
    const SDL_Rect rows{0, y, page.width_, count};
    SDL_UpdateTexture(static_cast<SDL_Texture*>(page.handle_), &rows, rgba, page.width_ * 4);
}

void Renderer::setBatch(void* handle, BlendMode blend) {
    if (!vertices_.empty() && (handle != batchHandle_ || blend != batchBlend_))
        flush();
    batchHandle_ = handle;
    batchBlend_ = blend;
}

void Renderer::drawQuad(const Texture* texture, const Matrix& m, const Rectangle& rect, std::uint32_t rgb,
                        float alpha, BlendMode blend) {
    if (!(alpha > 0))
        return;
    // A transform that went non-finite (a NaN angle, say) would hand SDL garbage coordinates. Any
    // infinite or NaN value makes this sum of zero products NaN.
    const float probe =
        (m.a + m.b + m.c + m.d + m.tx + m.ty + rect.x + rect.y + rect.width + rect.height) * 0.f;
    if (probe != probe)
        return;
    void* handle = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        handle = handleFor(*texture);
        if (!handle)
            return;
        const auto& page = *texture->page();
        const Rectangle& pr = texture->pageRegion();
        const float iw = 1.f / static_cast<float>(page.width()), ih = 1.f / static_cast<float>(page.height());
        u0 = pr.x * iw;
        v0 = pr.y * ih;
        u1 = pr.right() * iw;
        v1 = pr.bottom() * ih;
    }
    setBatch(handle, blend);
    const auto r = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
    const auto g = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>(rgb & 0xFF);
    const auto a = static_cast<std::uint8_t>(std::min(alpha, 1.f) * 255.f + 0.5f);
    const std::size_t base = vertices_.size();
    const float l = rect.x, t = rect.y, rt = rect.right(), bt = rect.bottom();
    vertices_.resize(base + 4);
    Vertex* v = vertices_.data() + base;
    v[0] = {m.a * l + m.c * t + m.tx, m.b * l + m.d * t + m.ty, r, g, b, a, u0, v0};
    v[1] = {m.a * rt + m.c * t + m.tx, m.b * rt + m.d * t + m.ty, r, g, b, a, u1, v0};
    v[2] = {m.a * rt + m.c * bt + m.tx, m.b * rt + m.d * bt + m.ty, r, g, b, a, u1, v1};
    v[3] = {m.a * l + m.c * bt + m.tx, m.b * l + m.d * bt + m.ty, r, g, b, a, u0, v1};
    const std::size_t at = indices_.size();
    indices_.resize(at + 6);
    int* idx = indices_.data() + at;
    const int first = static_cast<int>(base);
    idx[0] = first;
    idx[1] = first + 1;
    idx[2] = first + 2;
    idx[3] = first;
    idx[4] = first + 2;
    idx[5] = first + 3;
}

void Renderer::flush() {
    if (vertices_.empty())
        return;
    if (!rasterising_) {
        ++drawCalls_;
        vertices_.clear();
        indices_.clear();
        return;
    }
    const SDL_BlendMode mode = batchBlend_ == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    auto* tex = static_cast<SDL_Texture*>(batchHandle_);
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, mode);
    }
    SDL_RenderGeometry(sdl_, tex, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void Renderer::setClip(std::optional<Rectangle> clip) {
    flush();
    if (!clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->width),
               static_cast<int>(clip->height)};
    if (r.w <= 0 || r.h <= 0)
        r = SDL_Rect{0, 0, 0, 0};
    SDL_RenderSetClipRect(sdl_, &r);
}

namespace {

platform::Bitmap readTarget(SDL_Renderer* sdl, int w, int h) {
    platform::Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        platform::log("display", std::string("Error. Renderer: cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return img;
}

}  // namespace

platform::Bitmap Renderer::renderToImage(DisplayObject& object, const Matrix& matrix, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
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
    SDL_SetRenderTarget(sdl_, target);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    object.draw(*this, matrix, 1);
    flush();
    platform::Bitmap img = readTarget(sdl_, width, height);
    SDL_SetRenderTarget(sdl_, previous);
    SDL_RenderSetClipRect(sdl_, clipped ? &clip : nullptr);
    SDL_DestroyTexture(target);
    // Drawing over transparent black leaves colours multiplied by their coverage; undo that.
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        const unsigned a = img.rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            img.rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, img.rgba[i + c] * 255u / a));
    }
    return img;
}

platform::Bitmap Renderer::readPixels() {
    flush();
    return readTarget(sdl_, outputWidth(), outputHeight());
}

}  // namespace platform::display
