/*
 * Keeps listeners by event type and runs them for an event. dispatchEvent() fills in a missing
 * target and hands over to invokeListeners(), which a subclass can also call for each object on a
 * path of its own.
 */
#include "platform/display/EventDispatcher.h"

namespace platform::display {

EventDispatcher::~EventDispatcher() = default;

Connection EventDispatcher::addEventListener(const std::string& type, Listener fn, Owner owner) {
    Connection c = listeners_.add(type, std::move(fn), std::move(owner));
    // Comes after the add, so an override already finds the listener registered.
    listenerAdded(type);
    return c;
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    listeners_.clear(type);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return listeners_.size(type) > 0;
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
    auto* list = listeners_.find(event.type());
    if (!list || list->empty())
        return;
    event.setCurrentTarget(this);
    list->visit([&](const Listener& fn) {
        fn(event);
        // Returning false ends the visit, so the remaining listeners are not called.
        return !event.immediatePropagationStopped();
    });
}

}  // namespace platform::display
