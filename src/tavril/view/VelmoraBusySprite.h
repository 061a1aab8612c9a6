#pragma once

#include <memory>

#include "platform/base/Signal.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

// A waiting layer: a dimmed rectangle over the whole design space with a turning spinner in its centre,
// on top of its target. It fades in over frames 6 to 15 and turns the spinner by pi/18 per display frame
// (the display layer's enter-frame, while the overlay is on its stage) until its owner disposes it; it never
// removes itself.
class VelmoraBusySprite : public platform::display::Sprite {
  public:
    static constexpr double TURN_STEP = 3.14159265358979323846 / 18;

    // Builds the overlay on top of the target, or of the GPU layer's stage when there is none.
    static std::shared_ptr<VelmoraBusySprite> create(
        std::shared_ptr<platform::display::Sprite> target = nullptr);
    VelmoraBusySprite() = default;

    // Stops the overlay's tweens and its frame listener, removes it and releases it with its children.
    void dispose() override;

    // Null when building failed.
    const std::shared_ptr<platform::display::Quad>& background() const { return background_; }
    const std::shared_ptr<platform::display::Image>& spinner() const { return spinner_; }

  private:
    void build(std::shared_ptr<platform::display::Sprite> target);

    std::shared_ptr<platform::display::Quad> background_;
    std::shared_ptr<platform::display::Image> spinner_;
    platform::Connection frames_;
};
