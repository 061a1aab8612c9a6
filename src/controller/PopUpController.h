#pragma once

#include <memory>

#include "controller/IPopUpController.h"

class IPopUpModel;

// "buttonClose" closes the pop-up, "buttonRestart" restarts the level, "buttonLevelUp" goes to the next
// level, "buttonHouse1" to "buttonHouse3" choose a house.
class PopUpController : public IPopUpController {
  public:
    explicit PopUpController(std::shared_ptr<IPopUpModel> model) : model_(std::move(model)) {}
    void onTouchHandler(platform::display::Event&, platform::display::DisplayObject&) override {}
    void onTriggered(platform::display::Event& event, const std::string& id) override;
    void handleNotification(const INotification&) override {}

  private:
    std::shared_ptr<IPopUpModel> model_;
};
