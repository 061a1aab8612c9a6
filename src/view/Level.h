#pragma once

#include <memory>

#include "view/CompositeView.h"

class ILevelController;
class ILevelModel;

// The holder of a freshly built level: its children are the level's objects in layout order. It is never
// created, registered or shown. Its id is "House_<house>_Level_<level>" of its model.
class Level : public CompositeView {
  public:
    Level(const std::shared_ptr<ILevelModel>& model, const std::shared_ptr<ILevelController>& controller);

  protected:
    void onInit(platform::display::Event&) override {}
};
