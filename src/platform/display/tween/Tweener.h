#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/SnapshotList.h"
#include "platform/display/tween/Tween.h"
#include "platform/display/tween/TweenOptions.h"

namespace platform::display {
class DisplayObject;
}

namespace platform::display::tween {

// The numeric properties of a display object that tweens can move.
enum class Property { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, PivotX, PivotY, Width, Height };
// "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "pivotX", "pivotY", "width", "height".
std::optional<Property> propertyFromName(std::string_view name);
// Puts one property of a display object at a value at once (what a tween's last frame does).
void setProperty(DisplayObject& target, Property property, double value);

// The tweening facility: frame-counted tweens, stepped once per display frame by advanceFrame().
// Tweens run in the order they were made; one made during a frame first moves on the next frame.
// Pausing stops every tween where it stands until resumed.
class Tweener {
  public:
    using Values = std::vector<std::pair<Property, double>>;
    using NamedValues = std::vector<std::pair<std::string, double>>;

    // Moves the target's properties to the given values over `frames` frames.
    std::shared_ptr<Tween> to(const std::shared_ptr<DisplayObject>& target, int frames, const Values& values,
                              TweenOptions options = {});
    // The same with property names; an unknown name is left out with a log line.
    std::shared_ptr<Tween> to(const std::shared_ptr<DisplayObject>& target, int frames,
                              const NamedValues& values, TweenOptions options = {});
    // Any numeric value reached through a getter and a setter, for as long as `owner` lives. Its tweens
    // are removed with removeTweens(owner).
    std::shared_ptr<Tween> animate(const std::shared_ptr<const void>& owner, int frames,
                                   std::function<double()> get, std::function<void(double)> set, double end,
                                   TweenOptions options = {});

    // Ends every tween of a target at once, without calling back.
    void removeTweens(const DisplayObject* target);
    void removeTweens(const void* owner);
    // Ends every running tween.
    void removeAll();
    // Tweens whose target has died or been disposed no longer count, even before their next frame (the
    // address of a dead target may already belong to a new object).
    bool hasTweens(const DisplayObject* target) const;
    bool hasTweens(const void* owner) const;
    std::size_t count() const;

    void pauseAll() { paused_ = true; }
    void resumeAll() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // One display frame.
    void advanceFrame();

  private:
    std::shared_ptr<Tween> add(std::weak_ptr<const void> target, const void* key,
                               const DisplayObject* display, int frames, std::vector<Tween::Channel> channels,
                               TweenOptions options);

    struct Done {
        bool operator()(const std::shared_ptr<Tween>& t) const { return t->isDone(); }
    };
    SnapshotList<std::shared_ptr<Tween>, Done> tweens_;
    bool paused_ = false;
};

}  // namespace platform::display::tween
