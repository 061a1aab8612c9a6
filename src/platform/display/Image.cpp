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
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0)
        return;
    // The stored pixels sit inside the full frame; scale both when the image was resized.
    const float sx = w_ / texture_->width(), sy = h_ / texture_->height();
    const Rectangle c = texture_->contentRect();
    renderer.drawQuad(texture_.get(), matrix, {c.x * sx, c.y * sy, c.width * sx, c.height * sy}, color_,
                      alpha);
}

}  // namespace platform::display
