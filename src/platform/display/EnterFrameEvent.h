#pragma once

#include "platform/display/Event.h"

namespace platform::display {

// Sent to every object on the stage that listens for "enterFrame", once per display frame.
class EnterFrameEvent : public Event {
  public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME, false), passedTime_(passedTime) {}
    // Seconds since the previous frame.
    double passedTime() const { return passedTime_; }

  private:
    double passedTime_;
};

}  // namespace platform::display
