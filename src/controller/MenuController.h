#pragma once

#include <memory>

#include "controller/IPopUpController.h"

class IMenuModel;

// "buttonRestart" restarts the level, "buttonLevelUp" and "buttonLevelDown" switch it by +1 and -1,
// "buttonReturn" returns to the main road.
class MenuController : public IPopUpController {
  public:
    explicit MenuController(std::shared_ptr<IMenuModel> model) : model_(std::move(model)) {}
    void onTouchHandler(platform::display::Event&, platform::display::DisplayObject&) override {}
    void onTriggered(platform::display::Event& event, const std::string& id) override;
    void handleNotification(const INotification&) override {}

  private:
    std::shared_ptr<IMenuModel> model_;
};
