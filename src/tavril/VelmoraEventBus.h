#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/base/ListenerList.h"
#include "tavril/VelmoraGameFrameworkEvent.h"

// Listeners by event type text, called synchronously in the order of their registration. It is the
// framework's bus and the event source of the add-ons service and its modules.
//
// A dispatch walks the listeners of its type as they stood when it began (platform::ListenerList's rules):
// - a listener added during the dispatch is not called by it;
// - a listener removed during the dispatch is still called by it (the next dispatch no longer calls it),
//   unless its owner has gone: a listener registered with an owner is skipped once the owner has died or
//   its lifetime has ended, so nothing calls into an object that was disposed meanwhile; a living owner is
//   held for the length of its call.
//
// addEventListener returns a connection; dropping or disconnecting it removes the listener. Listeners that
// stay for the life of the process release() their connection.
class VelmoraEventBus {
  public:
    using Listener = std::function<void(const VelmoraGameFrameworkEvent&)>;
    using Owner = platform::Owner;

    VelmoraEventBus() = default;
    virtual ~VelmoraEventBus() = default;
    VelmoraEventBus(const VelmoraEventBus&) = delete;
    VelmoraEventBus& operator=(const VelmoraEventBus&) = delete;

    [[nodiscard]] platform::Connection addEventListener(const std::string& type, Listener listener,
                                                        Owner owner = {});
    void removeEventListener(platform::Connection& connection) { connection.disconnect(); }

    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    void dispatchEvent(const VelmoraGameFrameworkEvent& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false,
                           std::optional<VelmoraGameFrameworkEvent::Data> data = std::nullopt);

  private:
    platform::ListenerMap<const VelmoraGameFrameworkEvent&> listeners_{
        platform::RemovedDuringDispatch::StillCalled};
};
