#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/SnapshotList.h"
#include "platform/display/Animatable.h"

namespace platform::display {

class DisplayObject;

// Steps its members (clips, particle systems) once per frame. Members are held weakly: one that has
// died, or a display object that has been disposed, leaves the ticker by itself. A paused member stays
// but is not stepped. A member added during a step is first stepped on the next frame; one removed
// during a step is not stepped any more.
class AnimationTicker : public Animatable {
  public:
    // Adding a member twice does nothing.
    void add(const std::shared_ptr<Animatable>& member);
    void remove(const Animatable* member);
    bool contains(const Animatable* member) const;
    void setPaused(const Animatable* member, bool paused);
    bool isPaused(const Animatable* member) const;
    void clear();
    // Members still alive.
    std::size_t size() const;

    void advanceTime(double seconds) override;

  private:
    struct Member {
        std::weak_ptr<Animatable> ref;
        const Animatable* key;
        // The member as a display object (null for one that is not), found once when it is added: the
        // disposed test runs for every member on every frame.
        const DisplayObject* display = nullptr;
        bool paused = false;
    };
    // A display object that has been disposed leaves the ticker even while something still holds it.
    struct Disposed {
        bool operator()(const Member& m) const;
    };
    SnapshotList<Member, Disposed> members_;
};

}  // namespace platform::display
