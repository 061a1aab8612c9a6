#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A solid rectangle of a colour (0xRRGGBB), from (0, 0) to its size in its own space.
class Quad : public DisplayObject {
  public:
    Quad(float width, float height, std::uint32_t rgb = 0xFFFFFF);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    // The quad's own size, before its transform.
    float quadWidth() const { return w_; }
    float quadHeight() const { return h_; }
    void setQuadSize(float width, float height);

    Rectangle localBounds() const override { return {0, 0, w_, h_}; }

  protected:
    void render(Renderer& renderer, const Matrix& matrix, float alpha) override;

  private:
    float w_, h_;
    std::uint32_t color_;
};

}  // namespace platform::display
