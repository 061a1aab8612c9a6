/*
 * A controller that takes display events by modifiable reference.
 */
#pragma once

#include "controller/IController.h"

namespace platform::display {
class Event;
}

class ILevelController : public IController {
  public:
    virtual void onTouchHandler(platform::display::Event& event) = 0;
};
