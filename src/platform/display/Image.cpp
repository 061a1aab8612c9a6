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
        contentChanged();
    }
}

void Image::readjustSize() {
    w_ = texture_ ? texture_->width() : 0;
    h_ = texture_ ? texture_->height() : 0;
    contentChanged();
}

void Image::setColor(std::uint32_t rgb) {
    if (color_ == (rgb & 0xFFFFFF))
        return;
    color_ = rgb & 0xFFFFFF;
    contentChanged();
}

void Image::render(Renderer& renderer, const Matrix& matrix, float alpha) {
    const Texture* texture = texture_.get();
    if (!texture)
        return;
    const float tw = texture->width(), th = texture->height();
    if (tw <= 0 || th <= 0)
        return;
    // The stored pixels sit inside the full frame; scale both when the image was resized.
    const float sx = w_ == tw ? 1.f : w_ / tw, sy = h_ == th ? 1.f : h_ / th;
    const Rectangle c = texture->contentRect();
    renderer.drawQuad(texture, matrix, {c.x * sx, c.y * sy, c.width * sx, c.height * sy}, color_, alpha);
}

}  // namespace platform::display
