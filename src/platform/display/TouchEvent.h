#pragma once

#include <optional>

#include "platform/display/Event.h"
#include "platform/display/Touch.h"

namespace platform::display {

// "touch": dispatched on the object a touch began on and bubbling up to the stage.
class TouchEvent : public Event {
  public:
    explicit TouchEvent(const Touch& touch) : Event(TOUCH, true), touch_(touch) {}

    const Touch& touch() const { return touch_; }
    // The touch when it began on `object` or one of its descendants and, if a phase is given, is in
    // that phase; otherwise null.
    const Touch* getTouch(const DisplayObject* object, std::optional<TouchPhase> phase = std::nullopt) const;

  private:
    Touch touch_;
};

}  // namespace platform::display
