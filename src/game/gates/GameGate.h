#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"

// The transition "gate": one panel drops in from above, then falls away below.
// Frame counts are written for 60 frames per second and follow the stage's frame rate.
class GameGate : public VelmoraGameFrameworkAbstractGate {
  public:
    static constexpr const char* NAME = "gate";

    explicit GameGate(std::shared_ptr<platform::display::Sprite> container)
        : VelmoraGameFrameworkAbstractGate(std::move(container)) {}

  protected:
    void engine() override;

  private:
    void covered();
    void opened();

    std::shared_ptr<platform::display::Image> panel_;
};
