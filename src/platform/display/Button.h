#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform::display {

// A button made of an up picture and an optional down picture, with an optional text label. While a
// touch that began on it stays on it (within a margin), it shows the down picture (the up picture
// when there is none) shrunk by scaleWhenDown about its centre. A touch that ends there sends
// "triggered", which bubbles. A disabled button ignores touches and shows alphaWhenDisabled.
// The whole button is the target of touches on it.
class Button : public Sprite {
  public:
    explicit Button(std::shared_ptr<Texture> upState, std::string text = {},
                    std::shared_ptr<Texture> downState = nullptr);

    const std::shared_ptr<Texture>& upState() const { return upTex_; }
    void setUpState(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& downState() const { return downTex_; }
    void setDownState(std::shared_ptr<Texture> texture);

    const std::string& text() const;
    void setText(const std::string& text);
    // Label style. An empty font name uses the default family; a size of 0 or less uses 12.
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(std::uint32_t rgb);
    void setFontBold(bool bold);
    void setTextHAlign(HAlign a);
    void setTextVAlign(VAlign a);
    // The label, made on first use.
    TextField& label();

    float scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(float s) { scaleWhenDown_ = s; }
    float alphaWhenDisabled() const { return alphaWhenDisabled_; }
    void setAlphaWhenDisabled(float a);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Whether the pointer should show a hand over the button (read by the runtime).
    bool useHandCursor() const { return handCursor_; }
    void setUseHandCursor(bool on) { handCursor_ = on; }
    bool isDown() const { return isDown_; }

    Rectangle localBounds() const override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;

  private:
    void onTouch(Event& e);
    void setDown(bool down);
    void applyAlpha();

    std::shared_ptr<Texture> upTex_, downTex_;
    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> background_;
    std::shared_ptr<TextField> label_;
    float scaleWhenDown_ = 0.9f;
    float alphaWhenDisabled_ = 0.5f;
    bool enabled_ = true;
    bool handCursor_ = true;
    bool isDown_ = false;
    bool pressed_ = false;
    Connection touchListener_;
    Connection removedListener_;
};

}  // namespace platform::display
