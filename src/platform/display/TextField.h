#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform::display {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// "left", "center", "right" (any case); anything else gives `fallback`.
HAlign hAlignFromName(std::string_view name, HAlign fallback = HAlign::Center);
VAlign vAlignFromName(std::string_view name, VAlign fallback = VAlign::Center);

// Text in a box: a font family (through the FontRegistry), a size, a colour (0xRRGGBB), bold, and
// horizontal and vertical alignment. Lines break at line feeds and carriage returns and wrap at spaces
// to the box's width; text outside the box is cut off. With auto-scale the size shrinks until the text
// fits the box. The text is drawn once into a texture, kept until something about it changes.
// Setting the width or height changes the box, not the scale. It takes no touches by default.
class TextField : public DisplayObject {
  public:
    TextField(float width, float height, std::string text = {}, std::string fontName = "Verdana",
              float fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool on);

    float boxWidth() const { return w_; }
    float boxHeight() const { return h_; }
    void setWidth(float w) override;
    void setHeight(float h) override;

    // The point size the text is drawn at (smaller than fontSize() when auto-scale shrank it).
    int renderedFontSize();
    // The lines as laid out, and the area they cover in the box.
    const std::vector<std::string>& lines();
    Rectangle textBounds();

    Rectangle localBounds() const override { return {0, 0, w_, h_}; }

  protected:
    void render(Renderer& renderer, const Matrix& matrix, float alpha) override;
    void releaseContent() override { texture_.reset(); }

  private:
    void changed();
    void update();

    std::string text_;
    std::string fontName_;
    float fontSize_;
    std::uint32_t color_;
    bool bold_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool autoScale_ = false;
    float w_, h_;

    bool dirty_ = true;
    int renderedSize_ = 0;
    std::vector<std::string> lines_;
    Rectangle textBounds_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace platform::display
