#pragma once

#include <memory>

#include "platform/display/Sprite.h"

// The root object of the GPU display layer. It makes the two layers in which the screens and the screen
// transitions are drawn - the screen layer below, the transition layer above - and reports them on the
// framework's bus as "framework_form_containers_ready" with `form` and `gate`
// (std::shared_ptr<platform::display::Sprite> each).
//
// Made by the framework when the layer's first GPU context exists: construct, put it on the layer's
// stage, then ini().
class VelmoraGameFrameworkContainer : public platform::display::Sprite {
  public:
    VelmoraGameFrameworkContainer() = default;

    // Logs the debug flag under "system", makes the two layers and reports them. Once only.
    void ini();

    const std::shared_ptr<platform::display::Sprite>& formLayer() const { return form_; }
    const std::shared_ptr<platform::display::Sprite>& gateLayer() const { return gate_; }

  private:
    std::shared_ptr<platform::display::Sprite> form_;
    std::shared_ptr<platform::display::Sprite> gate_;
};
