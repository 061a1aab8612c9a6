#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"

namespace platform {

// What a dispatch does with a listener removed while the dispatch is under way. Display events and
// signals skip it; the framework's bus still calls it once (its next dispatch no longer does).
enum class RemovedDuringDispatch { Skipped, StillCalled };

// Listeners called in the order they were added. Every list of the program that calls back (signals,
// display events, buses, tickers, tweens, delays) keeps its entries here, under one set of rules:
// - a dispatch walks the listeners as they stood when it began: one added during it waits for the next;
// - one removed during it is skipped or still called, as the list's RemovedDuringDispatch says;
// - one whose owner has died is skipped and dropped, and a living owner is held for the length of its call;
// - removed and dead entries are dropped after the walk and whenever a listener is added, so a list that
//   rarely dispatches does not keep what they hold.
// add() returns the connection; dropping it removes the listener.
template <typename... Args>
class ListenerList {
  public:
    using Listener = std::function<void(Args...)>;

    explicit ListenerList(RemovedDuringDispatch removed = RemovedDuringDispatch::Skipped)
        : removed_(removed) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { clear(); }

    [[nodiscard]] Connection add(Listener fn, Owner owner = {}) {
        compact();
        auto connected = std::make_shared<bool>(true);
        entries_.push_back(std::make_shared<Entry>(Entry{std::move(fn), connected, std::move(owner), false}));
        return Connection(std::move(connected));
    }

    void dispatch(Args... args) {
        visit([&](const Listener& fn) {
            fn(args...);
            return true;
        });
    }

    // Like dispatch, with the call left to `call(listener)`; it returns false to stop the walk (an event
    // whose propagation was stopped).
    template <typename Call>
    void visit(Call&& call) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        snapshot.reserve(entries_.size());
        for (const auto& e : entries_)
            if (*e->connected)
                snapshot.push_back(e);
        ++depth_;
        for (const auto& e : snapshot) {
            if (e->cleared || (removed_ == RemovedDuringDispatch::Skipped && !*e->connected))
                continue;
            const auto pin = e->owner.pin();
            if (!pin)
                continue;
            if (!call(static_cast<const Listener&>(e->fn)))
                break;
        }
        --depth_;
        compact();
    }

    // Listeners still connected whose owner lives.
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
            return *e->connected && e->owner.alive();
        }));
    }
    bool empty() const { return size() == 0; }

    // Removes every listener; a dispatch under way skips them, whatever the list's rule.
    void clear() {
        for (auto& e : entries_) {
            *e->connected = false;
            e->cleared = true;
        }
        entries_.clear();
    }

  private:
    struct Entry {
        Listener fn;
        std::shared_ptr<bool> connected;
        Owner owner;
        bool cleared = false;
    };

    void compact() {
        if (depth_ > 0)
            return;  // an outer dispatch is still walking; it compacts when it ends
        std::erase_if(entries_, [](const auto& e) { return !*e->connected || !e->owner.alive(); });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    RemovedDuringDispatch removed_;
    int depth_ = 0;
};

}  // namespace platform
