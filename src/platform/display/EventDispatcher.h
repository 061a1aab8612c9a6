#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/base/ListenerList.h"
#include "platform/display/Event.h"

namespace platform::display {

// Listeners by event type. A dispatch walks the listeners as they stood when it began, skips those
// removed meanwhile and those whose owner has died. Registration returns a token: dropping it removes
// the listener (call release() on it to keep the listener for the dispatcher's life).
class EventDispatcher {
  public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // `owner`, when given, is held strongly while its listener runs; once it has died the listener is
    // skipped and dropped.
    [[nodiscard]] Connection addEventListener(const std::string& type, Listener fn, Owner owner = {});

    // Removes every listener of a type; with an empty type, every listener.
    void removeEventListeners(std::string_view type = {});
    bool hasEventListener(std::string_view type) const;

    // Runs the listeners of the event's type (display objects also bubble it, see DisplayObject).
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(std::string type, bool bubbles = false);

  protected:
    // Calls this dispatcher's own listeners for the event, as currentTarget.
    void invokeListeners(Event& event);
    // Called after a listener of the type was added.
    virtual void listenerAdded(const std::string& /*type*/) {}

  private:
    ListenerMap<Event&> listeners_;
};

}  // namespace platform::display
