#pragma once

#include <string>

#include "controller/IController.h"

namespace platform::display {
class DisplayObject;
class Event;
}  // namespace platform::display

// The controller of an in-game pop-up or menu: it maps the pressed button's name to a model operation.
class IPopUpController : public IController {
  public:
    virtual void onTouchHandler(platform::display::Event& event, platform::display::DisplayObject& view) = 0;
    // Acts only when the event's target is a button, by the button's name.
    virtual void onTriggered(platform::display::Event& event, const std::string& id) = 0;
};
