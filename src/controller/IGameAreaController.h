/*
 * A controller that takes touch events together with the stage, passed as a pointer that may be
 * null.
 */
#pragma once

#include "controller/IController.h"

namespace platform::display {
class DisplayObject;
class Stage;
class TouchEvent;
}  // namespace platform::display

class IGameAreaController : public IController {
  public:
    virtual void onTouchHandler(platform::display::TouchEvent& event, platform::display::Stage* stage) = 0;
};
