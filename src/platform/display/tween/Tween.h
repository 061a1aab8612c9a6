#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/tween/Transitions.h"
#include "platform/display/tween/TweenOptions.h"

namespace platform::display {
class DisplayObject;
}

namespace platform::display::tween {

// Numeric values moved from where they stand when the tween starts (after its delay) to their end
// values over a number of frames. The target is held weakly: once it has died, or a display object
// target has been disposed, the tween ends without calling back.
class Tween {
  public:
    struct Channel {
        std::function<double()> get;
        std::function<void(double)> set;
        double end = 0;
        double start = 0;
    };

    Tween(std::weak_ptr<const void> target, const void* key, const DisplayObject* displayTarget, int frames,
          std::vector<Channel> channels, TweenOptions options, Transitions::Function ease);

    // One frame. Returns false once the tween is over.
    bool advanceFrame();
    // Ends the tween at once, without calling back.
    void kill() { done_ = true; }
    bool isDone() const { return done_; }
    // Whether the target has died or been disposed (the tween then ends on its next frame).
    bool targetGone() const;
    const void* target() const { return key_; }
    int frames() const { return frames_; }

  private:
    bool targetAlive(std::shared_ptr<const void>& keep) const;

    std::weak_ptr<const void> target_;
    const void* key_;
    const DisplayObject* displayTarget_;
    int frames_;
    std::vector<Channel> channels_;
    TweenOptions options_;
    Transitions::Function ease_;
    int delayLeft_;
    int repeatsLeft_;
    int frame_ = 0;
    bool started_ = false;
    bool done_ = false;
};

}  // namespace platform::display::tween
