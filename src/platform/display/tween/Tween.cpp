/*
 * Moves a set of values towards their ends, one step for each advanceFrame() call. A call first
 * checks the target, then uses up the delay, then reads the start values once, and only then
 * writes eased values. Finishing a run either rewinds for a repeat or ends the tween and calls
 * back.
 */
#include "platform/display/tween/Tween.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"

namespace platform::display::tween {

Tween::Tween(std::weak_ptr<const void> target, const void* key, const DisplayObject* displayTarget,
             int frames, std::vector<Channel> channels, TweenOptions options, Transitions::Function ease)
    : target_(std::move(target)),
      key_(key),
      displayTarget_(displayTarget),
      frames_(std::max(frames, 0)),
      channels_(std::move(channels)),
      options_(std::move(options)),
      ease_(ease),
      delayLeft_(std::max(options_.delay, 0)),
      repeatsLeft_(options_.repeat) {}

bool Tween::targetAlive(std::shared_ptr<const void>& keep) const {
    keep = target_.lock();
    if (!keep)
        return false;
    // The raw pointer is read only after the lock has succeeded.
    return !(displayTarget_ && displayTarget_->isDisposed());
}

bool Tween::targetGone() const {
    std::shared_ptr<const void> keep;
    return !targetAlive(keep);
}

bool Tween::advanceFrame() {
    if (done_)
        return false;
    // Keeps the target alive while the getters and setters run.
    std::shared_ptr<const void> keep;
    if (!targetAlive(keep)) {
        done_ = true;
        return false;
    }
    if (delayLeft_ > 0) {
        --delayLeft_;
        return true;
    }
    if (!started_) {
        for (auto& c : channels_) c.start = c.get();
        started_ = true;
    }
    ++frame_;
    // With 0 frames the first call after the delay jumps to the end.
    const double t = frames_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(frame_) / frames_);
    // Skipping the curve at the end makes the last factor exactly 1.
    const double e = t >= 1.0 ? 1.0 : ease_(t);
    for (auto& c : channels_) c.set(c.start + (c.end - c.start) * e);
    if (t < 1.0)
        return true;
    if (repeatsLeft_ != 0) {
        // A negative count is never reduced and repeats for ever; 2 gives three runs.
        if (repeatsLeft_ > 0)
            --repeatsLeft_;
        frame_ = 0;  // the next frame begins the next run from the start values
        return true;
    }
    done_ = true;
    if (options_.onComplete) {
        // Moved to a local so the function survives if the callback destroys this tween.
        auto callback = std::move(options_.onComplete);
        callback();
    }
    return false;
}

}  // namespace platform::display::tween
