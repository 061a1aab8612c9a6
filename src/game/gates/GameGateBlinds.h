#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "tavril/gate/VelmoraGameFrameworkAbstractGate.h"

// The transition "gate2": two panels close from the left and the right, meet and open again.
// Frame counts are written for 60 frames per second and follow the stage's frame rate.
class GameGateBlinds : public VelmoraGameFrameworkAbstractGate {
  public:
    static constexpr const char* NAME = "gate2";

    explicit GameGateBlinds(std::shared_ptr<platform::display::Sprite> container)
        : VelmoraGameFrameworkAbstractGate(std::move(container)) {}

  protected:
    void engine() override;

  private:
    void covered();
    void opened();

    std::shared_ptr<platform::display::Image> first_;
    std::shared_ptr<platform::display::Image> second_;
    double meet_ = 0;  // W: where the panels meet
};
