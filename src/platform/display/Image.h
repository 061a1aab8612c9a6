#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"

namespace platform::display {

// A texture drawn from (0, 0) to its full size (a trimmed texture keeps its untrimmed size), tinted by
// a colour (0xRRGGBB, white shows it as it is).
class Image : public DisplayObject {
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Swaps the picture; the image keeps its size unless `readjustSize` is set.
    void setTexture(std::shared_ptr<Texture> texture, bool readjustSize = false);
    // Resizes the image to its texture's full size.
    void readjustSize();

    std::uint32_t color() const { return Renderer::rgbOf(quadSource().colour); }
    void setColor(std::uint32_t rgb);

    Rectangle localBounds() const override { return {0, 0, w_, h_}; }

  protected:
    void render(Renderer& renderer, const Matrix& matrix, float alpha) final;
    void releaseContent() override;

  private:
    // Works out the quad a draw needs (the quad source) from the texture and the size, once per change of
    // either.
    void prepareQuad();

    std::shared_ptr<Texture> texture_;
    float w_ = 0, h_ = 0;
};

}  // namespace platform::display
