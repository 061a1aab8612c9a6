#pragma once

#include <memory>

#include "controller/ILevelController.h"

class IModel;

// The controller of a level holder; it is never registered.
class LevelController : public ILevelController {
  public:
    explicit LevelController(std::shared_ptr<IModel> model) : model_(std::move(model)) {}
    void onTouchHandler(platform::display::Event&) override {}
    void handleNotification(const INotification&) override {}

  private:
    std::shared_ptr<IModel> model_;
};
