#include "tavril/VelmoraEventBus.h"

#include <algorithm>

platform::Connection VelmoraEventBus::addEventListener(const std::string& type, Listener listener,
                                                       std::optional<Owner> owner) {
    auto registered = std::make_shared<bool>(true);
    auto& list = listeners_[type];
    // Listeners removed since are dropped here too, not only by a dispatch: a type that is rarely sent
    // would otherwise keep every removed listener (and what it holds) for as long as it is not sent.
    // A dispatch under way walks its own copy of the list.
    std::erase_if(list, [](const auto& e) { return !*e->registered; });
    list.push_back(std::make_shared<Entry>(Entry{std::move(listener), registered, std::move(owner)}));
    return platform::Connection(registered);
}

bool VelmoraEventBus::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

std::size_t VelmoraEventBus::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end())
        return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& e) { return *e->registered; }));
}

void VelmoraEventBus::dispatchEvent(const VelmoraGameFrameworkEvent& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end())
        return;
    // Drop what was removed before this dispatch, then walk a copy: the list may change under the calls.
    std::erase_if(it->second, [](const auto& e) { return !*e->registered; });
    const std::vector<std::shared_ptr<Entry>> snapshot = it->second;
    for (const auto& entry : snapshot) {
        if (entry->owner) {
            auto alive = entry->owner->lock();  // held for the call, so the owner cannot go under it
            if (!alive)
                continue;
            entry->fn(event);
        } else {
            entry->fn(event);
        }
    }
}

void VelmoraEventBus::dispatchEventWith(const std::string& type, bool bubbles,
                                        std::optional<VelmoraGameFrameworkEvent::Data> data) {
    dispatchEvent(VelmoraGameFrameworkEvent(type, bubbles, std::move(data)));
}
