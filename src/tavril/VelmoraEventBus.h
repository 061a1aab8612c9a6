#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "tavril/VelmoraGameFrameworkEvent.h"

// Listeners by event type text, called synchronously in the order of their registration. It is the
// framework's bus and the event source of the add-ons service and its modules.
//
// A dispatch walks the listeners of its type as they stood when it began:
// - a listener added during the dispatch is not called by it;
// - a listener removed during the dispatch is still called by it (the next dispatch no longer calls it),
//   unless its owner has gone: a listener registered with an owner is skipped once the owner's weak
//   reference has expired, so nothing calls into an object that was disposed meanwhile. Owners reset the
//   shared object behind that reference when they are disposed.
//
// addEventListener returns a connection; dropping or disconnecting it removes the listener. Listeners that
// stay for the life of the process release() their connection.
class VelmoraEventBus {
  public:
    using Listener = std::function<void(const VelmoraGameFrameworkEvent&)>;
    using Owner = std::weak_ptr<const void>;

    VelmoraEventBus() = default;
    virtual ~VelmoraEventBus() = default;
    VelmoraEventBus(const VelmoraEventBus&) = delete;
    VelmoraEventBus& operator=(const VelmoraEventBus&) = delete;

    [[nodiscard]] platform::Connection addEventListener(const std::string& type, Listener listener,
                                                        std::optional<Owner> owner = std::nullopt);
    void removeEventListener(platform::Connection& connection) { connection.disconnect(); }

    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    void dispatchEvent(const VelmoraGameFrameworkEvent& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false,
                           std::optional<VelmoraGameFrameworkEvent::Data> data = std::nullopt);

  private:
    struct Entry {
        Listener fn;
        std::shared_ptr<bool> registered;
        std::optional<Owner> owner;
    };
    std::map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
};
