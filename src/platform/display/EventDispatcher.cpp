#include "platform/display/EventDispatcher.h"

#include <algorithm>

namespace platform::display {

EventDispatcher::~EventDispatcher() {
    for (auto& e : entries_) *e.alive = false;
}

Connection EventDispatcher::addEventListener(std::string type, Listener fn) {
    auto alive = std::make_shared<bool>(true);
    entries_.push_back(Entry{std::move(type), std::move(fn), alive, {}, false});
    return Connection(alive);
}

Connection EventDispatcher::addEventListener(std::string type, Listener fn, std::weak_ptr<const void> owner) {
    auto alive = std::make_shared<bool>(true);
    entries_.push_back(Entry{std::move(type), std::move(fn), alive, std::move(owner), true});
    return Connection(alive);
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    for (auto& e : entries_) {
        if (type.empty() || e.type == type)
            *e.alive = false;
    }
    if (dispatchDepth_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return *e.alive && e.type == type && (!e.hasOwner || !e.owner.expired());
    });
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (!event.target())
        event.setTarget(this);
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(std::string type, bool bubbles) {
    Event e(std::move(type), bubbles);
    dispatchEvent(e);
}

void EventDispatcher::invokeListeners(Event& event) {
    std::vector<Entry> snapshot;
    for (const auto& e : entries_) {
        if (*e.alive && e.type == event.type())
            snapshot.push_back(e);
    }
    if (snapshot.empty())
        return;
    event.setCurrentTarget(this);
    ++dispatchDepth_;
    for (auto& e : snapshot) {
        if (!*e.alive)
            continue;
        std::shared_ptr<const void> keep;
        if (e.hasOwner) {
            keep = e.owner.lock();
            if (!keep) {
                *e.alive = false;
                continue;
            }
        }
        e.fn(event);
        if (event.immediatePropagationStopped())
            break;
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
}

}  // namespace platform::display
