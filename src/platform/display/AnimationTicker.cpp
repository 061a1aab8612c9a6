#include "platform/display/AnimationTicker.h"

#include "platform/display/DisplayObject.h"

namespace platform::display {

bool AnimationTicker::Disposed::operator()(const Member& m) const {
    // A member that has died is left out by its owner; one that lives may be read through its pointer.
    return m.display && !m.ref.expired() && m.display->isDisposed();
}

void AnimationTicker::add(const std::shared_ptr<Animatable>& member) {
    if (!member || member.get() == this || contains(member.get()))
        return;
    // Members stay until removed, dead or disposed; the list's connection is not needed.
    members_
        .add(Member{member, member.get(), dynamic_cast<const DisplayObject*>(member.get())},
             std::weak_ptr<Animatable>(member))
        .release();
}

void AnimationTicker::remove(const Animatable* member) {
    members_.removeIf([&](const Member& m) { return m.key == member; });
}

bool AnimationTicker::contains(const Animatable* member) const {
    return members_.anyOf([&](const Member& m) { return m.key == member; });
}

void AnimationTicker::setPaused(const Animatable* member, bool paused) {
    members_.forEach([&](Member& m) {
        if (m.key == member)
            m.paused = paused;
    });
}

bool AnimationTicker::isPaused(const Animatable* member) const {
    return members_.anyOf([&](const Member& m) { return m.key == member && m.paused; });
}

void AnimationTicker::clear() {
    members_.clear();
}

std::size_t AnimationTicker::size() const {
    return members_.size();
}

void AnimationTicker::advanceTime(double seconds) {
    // The walk holds each member (its owner) for the length of its visit: no second lock is needed.
    members_.visit([&](Member& m) {
        if (!m.paused)
            const_cast<Animatable*>(m.key)->advanceTime(seconds);
        return true;
    });
}

}  // namespace platform::display
