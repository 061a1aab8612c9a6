#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/IAppValue.h"
#include "platform/base/Connection.h"

namespace platform::display {
class Event;
}

// A receiver that is also an event source views listen to (for GameEvents). Filed in the model
// registry when it is registered; the behaviour adapters are the models that register.
class IModel : public virtual IAppValue {
  public:
    using Listener = std::function<void(platform::display::Event&)>;
    // Dropping the connection removes the listener; with an owner the listener runs only while it lives.
    [[nodiscard]] virtual platform::Connection addEventListener(const std::string& type, Listener listener,
                                                                std::weak_ptr<const void> owner = {}) = 0;
    virtual void removeEventListeners(const std::string& type) = 0;
};
