#pragma once

#include <memory>

#include "platform/display/Point.h"

namespace platform::display {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended };

// The one touch (the mouse is a single touch): its phase, where it is and was on the stage, and the
// object it began on.
class Touch {
  public:
    TouchPhase phase() const { return phase_; }
    float globalX() const { return global_.x; }
    float globalY() const { return global_.y; }
    float previousGlobalX() const { return previous_.x; }
    float previousGlobalY() const { return previous_.y; }
    // The object the touch began on; null once that object is gone.
    DisplayObject* target() const { return target_.lock().get(); }

    // The position in the coordinate space of `space` (null: the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;

    void set(TouchPhase phase, Point global, Point previous, std::weak_ptr<DisplayObject> target) {
        phase_ = phase;
        global_ = global;
        previous_ = previous;
        target_ = std::move(target);
    }

  private:
    TouchPhase phase_ = TouchPhase::Began;
    Point global_;
    Point previous_;
    std::weak_ptr<DisplayObject> target_;
};

}  // namespace platform::display
