#pragma once

#include <memory>

#include "controller/IGameAreaController.h"

class IGameAreaModel;

// The play field's controller: a touch that begins on a button standing directly on the stage switches
// the level by the button's name ("buttonRestart", "buttonLevelDown", "buttonLevelUp"). The play field
// does not pass its touches here.
class GameAreaController : public IGameAreaController {
  public:
    explicit GameAreaController(std::shared_ptr<IGameAreaModel> model) : model_(std::move(model)) {}
    void onTouchHandler(platform::display::TouchEvent& event, platform::display::Stage* stage) override;
    void handleNotification(const INotification&) override {}

  private:
    std::shared_ptr<IGameAreaModel> model_;
};
