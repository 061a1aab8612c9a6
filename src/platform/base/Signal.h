#pragma once

#include <cstddef>
#include <functional>

#include "platform/base/Connection.h"
#include "platform/base/ListenerList.h"

namespace platform {

// Listeners called in connection order, under the rules of ListenerList: an emit walks the listeners as
// they stood when it began; one connected during the emit is not called by it, one disconnected during it
// is skipped, one whose owner has died is skipped and its owner is held while its listener runs.
template <typename... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Connection connect(Listener fn, Owner owner = {}) {
        return listeners_.add(std::move(fn), std::move(owner));
    }
    void emit(Args... args) { listeners_.dispatch(args...); }
    std::size_t size() const { return listeners_.size(); }

  private:
    ListenerList<Args...> listeners_;
};

}  // namespace platform
