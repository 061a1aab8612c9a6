/*
 * Makes textures, which are views onto a shared pixel page, from decoded images, PNG files, bands
 * of rows or regions of other textures. A PNG is converted to RGBA and then takes the same path as
 * an in-memory image. Banded pictures need begin() first, then rows() from the top down, then
 * texture(). Pixels are offered to the page-target renderer at once when there is one; otherwise
 * they wait in the page.
 */
#include "platform/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/base/Log.h"
#include "platform/display/Renderer.h"
#include "platform/display/TextureMemory.h"

namespace platform::display {

Texture::Page::~Page() {
    Renderer::forgetPage(*this);
}

std::shared_ptr<Texture> Texture::fromImage(platform::Bitmap image) {
    // Four bytes a pixel are needed, so a 2 by 3 image must hold at least 24; a shorter buffer
    // gives null.
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return nullptr;
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    auto page = std::make_shared<Page>(std::move(image));
    if (Renderer* target = Renderer::pageTarget())
        target->upload(*page);
    return std::make_shared<Texture>(std::move(page), Rectangle{0, 0, w, h}, Rectangle{0, 0, w, h},
                                     std::nullopt);
}

std::shared_ptr<void> Texture::PageRows::prepare(int width, int height) const {
    if (width <= 0 || height <= 0)
        return nullptr;
    return TextureMemory::reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

bool Texture::PageRows::begin(int width, int height) {
    if (page_ || width <= 0 || height <= 0)
        return false;
    page_ = std::make_shared<Page>(width, height);
    Renderer* target = Renderer::pageTarget();
    // A target that fails to make the texture is handled like no target at all.
    if (target && target->makeTexture(*page_))
        return true;
    // No renderer to take the rows yet: they wait in the page's memory copy.
    page_->image_.width = width;
    page_->image_.height = height;
    page_->image_.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return true;
}

void Texture::PageRows::rows(int y, int count, const std::uint8_t* rgba) {
    // Bands must join up from row 0. With 64 of 100 rows filled, only y = 64 with a count of 1 to
    // 36 is accepted; any other band is dropped and filled_ stays put, so texture() keeps giving
    // null.
    if (!page_ || y != filled_ || count <= 0 || count > page_->height_ - y)
        return;
    filled_ += count;
    if (page_->handle_) {
        Renderer::uploadRows(*page_, y, count, rgba);
        return;
    }
    // (No memory copy either when the page's texture went with its renderer.)
    const std::size_t rowBytes = static_cast<std::size_t>(page_->width_) * 4;
    if (page_->image_.rgba.size() >= rowBytes * (y + count))
        std::memcpy(page_->image_.rgba.data() + rowBytes * y, rgba, rowBytes * count);
}

std::shared_ptr<Texture> Texture::PageRows::texture() const {
    if (!page_ || filled_ != page_->height_)
        return nullptr;
    const Rectangle all{0, 0, static_cast<float>(page_->width_), static_cast<float>(page_->height_)};
    return std::make_shared<Texture>(page_, all, all, std::nullopt);
}

std::shared_ptr<Texture> Texture::fromPngFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        platform::log("display", "Error. Texture: cannot read '" + path + "': " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        platform::log("display", "Error. Texture: cannot convert '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    platform::Bitmap image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while the bitmap is packed
    // without gaps.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(
            &image.rgba[static_cast<std::size_t>(row) * rgba->w * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return fromImage(std::move(image));
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, Rectangle region,
                                              std::optional<Rectangle> frame) {
    if (!parent)
        return nullptr;
    // Offsets add up, so a region of a region still points at the page: (10, 5) inside a parent at
    // (100, 50) lands at (110, 55). Nothing is clipped to the parent.
    const Rectangle pr{parent->pageRegion_.x + region.x, parent->pageRegion_.y + region.y, region.width,
                       region.height};
    auto page = parent->page_;
    return std::make_shared<Texture>(std::move(page), region, pr, frame);
}

Rectangle Texture::contentRect() const {
    if (!frame_)
        return {0, 0, region_.width, region_.height};
    // The frame's corner is relative to the region, so negating it places the region in the frame:
    // a corner of (-3, -2) puts the pixels at (3, 2).
    return {-frame_->x, -frame_->y, region_.width, region_.height};
}

}  // namespace platform::display
