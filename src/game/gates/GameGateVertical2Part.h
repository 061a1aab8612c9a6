#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"

// The transition "gate_vertical_2_parts": two panels close from the top and the bottom, meet in the middle
// and open again. Frame counts are written for 60 frames per second and follow the stage's frame rate.
class GameGateVertical2Part : public VelmoraGameFrameworkAbstractGate {
  public:
    static constexpr const char* NAME = "gate_vertical_2_parts";

    explicit GameGateVertical2Part(std::shared_ptr<platform::display::Sprite> container)
        : VelmoraGameFrameworkAbstractGate(std::move(container)) {}

  protected:
    void engine() override;

  private:
    void covered();
    void opened();

    std::shared_ptr<platform::display::Image> first_;
    std::shared_ptr<platform::display::Image> second_;
};
