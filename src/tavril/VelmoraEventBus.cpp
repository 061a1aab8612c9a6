/*
 * Keys every operation by the event's type text and leaves storage, order and owner checks to the
 * listener map.
 */
#include "tavril/VelmoraEventBus.h"

platform::Connection VelmoraEventBus::addEventListener(const std::string& type, Listener listener,
                                                       Owner owner) {
    return listeners_.add(type, std::move(listener), std::move(owner));
}

bool VelmoraEventBus::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

std::size_t VelmoraEventBus::listenerCount(const std::string& type) const {
    return listeners_.size(type);
}

void VelmoraEventBus::dispatchEvent(const VelmoraGameFrameworkEvent& event) {
    listeners_.dispatch(event.type(), event);
}

void VelmoraEventBus::dispatchEventWith(const std::string& type, bool bubbles,
                                        std::optional<VelmoraGameFrameworkEvent::Data> data) {
    // The event is a temporary that ends with this call; a listener that needs it later must copy
    // it.
    dispatchEvent(VelmoraGameFrameworkEvent(type, bubbles, std::move(data)));
}
