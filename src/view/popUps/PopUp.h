#pragma once

#include <memory>

#include "view/CompositeView.h"

class IPopUpController;

// An in-game pop-up over the level, built from the layout of its id (its model's classId). It forwards
// touches and button presses to its controller. It is created only by its command, not by being added
// to a parent.
class PopUp : public CompositeView {
  public:
    PopUp(std::shared_ptr<IModel> model, std::shared_ptr<IController> controller);

    // What the pop-up shows for its params (the help pop-up: the page); nothing by default.
    virtual void showParams() {}

  protected:
    void onInit(platform::display::Event&) override {}

  private:
    std::shared_ptr<IPopUpController> controller_;
    platform::Connection triggered_;
    platform::Connection touched_;
};
