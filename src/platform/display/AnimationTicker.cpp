#include "platform/display/AnimationTicker.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"

namespace platform::display {

bool AnimationTicker::gone(const Member& m) {
    if (m.removed)
        return true;
    auto sp = m.ref.lock();
    if (!sp)
        return true;
    const auto* obj = dynamic_cast<const DisplayObject*>(sp.get());
    return obj && obj->isDisposed();
}

void AnimationTicker::add(const std::shared_ptr<Animatable>& member) {
    if (!member || member.get() == this || contains(member.get()))
        return;
    members_.push_back(std::make_shared<Member>(Member{member, member.get()}));
}

void AnimationTicker::remove(const Animatable* member) {
    for (auto& m : members_) {
        if (m->key == member)
            m->removed = true;
    }
    std::erase_if(members_, [](const auto& m) { return m->removed; });
}

bool AnimationTicker::contains(const Animatable* member) const {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const auto& m) { return m->key == member && !gone(*m); });
}

void AnimationTicker::setPaused(const Animatable* member, bool paused) {
    for (auto& m : members_) {
        if (m->key == member)
            m->paused = paused;
    }
}

bool AnimationTicker::isPaused(const Animatable* member) const {
    for (const auto& m : members_) {
        if (m->key == member && !gone(*m))
            return m->paused;
    }
    return false;
}

void AnimationTicker::clear() {
    for (auto& m : members_) m->removed = true;
    members_.clear();
}

std::size_t AnimationTicker::size() const {
    return static_cast<std::size_t>(
        std::count_if(members_.begin(), members_.end(), [](const auto& m) { return !gone(*m); }));
}

void AnimationTicker::advanceTime(double seconds) {
    const auto snapshot = members_;
    for (const auto& m : snapshot) {
        if (m->paused || gone(*m))
            continue;
        if (auto sp = m->ref.lock())
            sp->advanceTime(seconds);
    }
    std::erase_if(members_, [](const auto& m) { return gone(*m); });
}

}  // namespace platform::display
