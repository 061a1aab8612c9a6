/*
 * Draws a solid rectangle by passing its size and colour to the renderer without a texture, and
 * reports changes through contentChanged.
 */
#include "platform/display/Quad.h"

#include "platform/display/Renderer.h"

namespace platform::display {

Quad::Quad(float width, float height, std::uint32_t rgb) : w_(width), h_(height), color_(rgb & 0xFFFFFF) {}

void Quad::setColor(std::uint32_t rgb) {
    // Compares the low 24 bits only, so 0xFF112233 matches a stored 0x112233 and reports no
    // change.
    if (color_ == (rgb & 0xFFFFFF))
        return;
    color_ = rgb & 0xFFFFFF;
    contentChanged();
}

void Quad::setQuadSize(float width, float height) {
    w_ = width;
    h_ = height;
    contentChanged();
}

void Quad::render(Renderer& renderer, const Matrix& matrix, float alpha) {
    renderer.drawQuad(nullptr, matrix, {0, 0, w_, h_}, color_, alpha);
}

}  // namespace platform::display
