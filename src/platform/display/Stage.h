#pragma once

#include <memory>
#include <optional>

#include "platform/display/AnimationTicker.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Touch.h"
#include "platform/display/tween/Tweener.h"

namespace platform::display {

// The root of the GPU layer. Its space is the design space (stage size, 768 by 1364 for this game),
// shown in the window through a viewport rectangle in window pixels; both are set by the framework,
// which owns the fitting policy. Above it lies the native layer, in window pixels.
//
// Per frame the app calls advanceTime(dt) (animation ticker with clips and particles, tweens, then
// "enterFrame" listeners) and render(renderer), which draws nothing and returns false when nothing
// changed and unchanged frames may be skipped. While stopped, the stage neither advances nor renders
// nor takes touches.
class Stage : public Sprite {
  public:
    explicit Stage(float stageWidth = 768, float stageHeight = 1364);
    ~Stage() override;

    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    void setStageSize(float width, float height);

    // In window pixels; may reach beyond the window (the design space is then cropped).
    const Rectangle& viewport() const { return viewport_; }
    void setViewport(const Rectangle& viewport);

    // The window's size in pixels, as the runtime reports it.
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    void setWindowSize(int width, int height);

    // Background colour of the GPU layer (0xRRGGBB); the window outside the viewport is black.
    void setColor(std::uint32_t rgb);
    std::uint32_t color() const { return color_; }

    NativeLayer& nativeLayer() { return *native_; }
    AnimationTicker& juggler() { return juggler_; }
    tween::Tweener& tweens() { return tweens_; }

    void stop() { running_ = false; }
    void start();
    bool isRunning() const { return running_; }

    // One display frame: the ticker, the tweens (one frame), then every "enterFrame" listener on stage.
    void advanceTime(double seconds);

    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    bool skipUnchangedFrames() const { return skipUnchanged_; }
    bool requiresRedraw() const { return dirty_; }
    void setRequiresRedraw() { dirty_ = true; }
    // Draws the frame into the renderer's current output; false when skipped (or stopped). The caller
    // presents the renderer when it returns true.
    bool render(Renderer& renderer);
    // The stage drawn as a child of another tree, as every display object is.
    using Sprite::render;

    // A pointer event in window pixels, mapped through the viewport into the stage's space. A touch
    // goes to the topmost touchable object under the point where it began and bubbles up from there;
    // its later phases go to the same object. Moves without a touch in progress are ignored.
    void handlePointer(TouchPhase phase, float windowX, float windowY);
    // Window pixels to stage units.
    Point windowToStage(float windowX, float windowY) const;
    // Stage units to window pixels.
    Matrix stageToWindow() const;

    DisplayObject* hitTest(Point local) override;

  protected:
    void treeChanged() override { dirty_ = true; }
    bool isStageObject() const override { return true; }

  private:
    float stageWidth_, stageHeight_;
    Rectangle viewport_;
    int windowWidth_, windowHeight_;
    std::uint32_t color_ = 0x000000;
    std::shared_ptr<NativeLayer> native_;
    AnimationTicker juggler_;
    tween::Tweener tweens_;
    bool running_ = true;
    bool skipUnchanged_ = false;
    bool dirty_ = true;
    bool touching_ = false;
    Touch touch_;
};

}  // namespace platform::display
