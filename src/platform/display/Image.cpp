/*
 * Turns a texture, a size and a tint into one prepared quad in quadSource(), which render only
 * passes on. A new texture or size goes through prepareQuad; the tint is written separately, so it
 * survives a texture swap. The quad borrows a raw page pointer from texture_, so both must change
 * together.
 */
#include "platform/display/Image.h"

#include "platform/display/Renderer.h"

namespace platform::display {

Image::Image(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    readjustSize();
}

void Image::setTexture(std::shared_ptr<Texture> texture, bool readjust) {
    if (texture == texture_)
        return;
    texture_ = std::move(texture);
    if (readjust) {
        readjustSize();
    } else {
        prepareQuad();
        contentChanged();
    }
}

void Image::readjustSize() {
    w_ = texture_ ? texture_->width() : 0;
    h_ = texture_ ? texture_->height() : 0;
    prepareQuad();
    contentChanged();
}

void Image::releaseContent() {
    texture_.reset();
    // Must follow the reset: the quad source would otherwise keep a raw pointer to a page that may
    // be gone.
    prepareQuad();
}

void Image::prepareQuad() {
    QuadSource& q = quadSource();
    // Cleared first and set last, so each early return below leaves a quad that render skips.
    q.page = nullptr;
    const Texture* texture = texture_.get();
    if (!texture || !texture->page())
        return;
    const float tw = texture->width(), th = texture->height();
    if (!(tw > 0) || !(th > 0))
        return;
    // The stored pixels sit inside the full frame; scale both when the image was resized.
    const float sx = w_ == tw ? 1.f : w_ / tw, sy = h_ == th ? 1.f : h_ / th;
    const Rectangle c = texture->contentRect();
    // A texture 100 wide shown 200 wide has sx 2: content at x 10, 50 wide, goes to x 20, 100
    // wide.
    q.rect = {c.x * sx, c.y * sy, c.width * sx, c.height * sy};
    const float probe = (q.rect.x + q.rect.y + q.rect.width + q.rect.height) * 0.f;
    if (probe != probe)
        return;
    q.coords = TextureCoords::of(*texture);
    q.page = texture->page().get();
}

void Image::setColor(std::uint32_t rgb) {
    const std::uint32_t colour = Renderer::vertexColour(rgb);
    if (quadSource().colour == colour)
        return;
    quadSource().colour = colour;
    contentChanged();
}

void Image::render(Renderer& renderer, const Matrix& matrix, float alpha) {
    const QuadSource& q = quadSource();
    if (q.page)
        renderer.drawPageQuad(*q.page, q.coords, matrix, q.rect, q.colour, alpha);
}

}  // namespace platform::display
