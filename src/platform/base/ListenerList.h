#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"
#include "platform/base/SnapshotList.h"

namespace platform {

// Listeners called in the order they were added, under the rules of SnapshotList: a dispatch calls the
// listeners as they stood when it began; one added during it waits for the next; one removed during it is
// skipped or still called, as the list's RemovedDuringDispatch says; one whose owner has died is skipped
// and dropped, and a living owner is held for the length of its call. Every list of listeners of the
// program (signals, display events, the framework's bus) keeps its entries here.
// add() returns the connection; dropping it removes the listener.
template <typename... Args>
class ListenerList {
  public:
    using Listener = std::function<void(Args...)>;

    explicit ListenerList(RemovedDuringDispatch removed = RemovedDuringDispatch::Skipped)
        : entries_(removed) {}

    [[nodiscard]] Connection add(Listener fn, Owner owner = {}) {
        return entries_.add(std::move(fn), std::move(owner));
    }

    void dispatch(Args... args) {
        entries_.visit([&](const Listener& fn) {
            fn(args...);
            return true;
        });
    }

    // Like dispatch, with the call left to `call(listener)`; it returns false to stop the walk (an event
    // whose propagation was stopped).
    template <typename Call>
    void visit(Call&& call) {
        entries_.visit([&](const Listener& fn) { return call(fn); });
    }

    // Listeners still connected whose owner lives.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Removes every listener; a dispatch under way skips them, whatever the list's rule.
    void clear() { entries_.clear(); }

  private:
    SnapshotList<Listener> entries_;
};

// Listener lists by a text key (an event type), each under the rules of ListenerList. A key's list, once
// made, stays for the life of the map, so a dispatch of one key is never cut short by a change to another.
template <typename... Args>
class ListenerMap {
  public:
    using Listener = typename ListenerList<Args...>::Listener;

    explicit ListenerMap(RemovedDuringDispatch removed = RemovedDuringDispatch::Skipped)
        : removed_(removed) {}
    ListenerMap(const ListenerMap&) = delete;
    ListenerMap& operator=(const ListenerMap&) = delete;

    [[nodiscard]] Connection add(const std::string& key, Listener fn, Owner owner = {}) {
        return lists_.try_emplace(key, removed_).first->second.add(std::move(fn), std::move(owner));
    }

    // The key's list, or null when nothing ever listened to it.
    ListenerList<Args...>* find(std::string_view key) {
        auto it = lists_.find(key);
        return it == lists_.end() ? nullptr : &it->second;
    }
    const ListenerList<Args...>* find(std::string_view key) const {
        auto it = lists_.find(key);
        return it == lists_.end() ? nullptr : &it->second;
    }

    void dispatch(std::string_view key, Args... args) {
        if (auto* list = find(key))
            list->dispatch(args...);
    }

    std::size_t size(std::string_view key) const {
        const auto* list = find(key);
        return list ? list->size() : 0;
    }

    // Removes the listeners of one key, or with an empty key those of every key.
    void clear(std::string_view key = {}) {
        for (auto& [k, list] : lists_)
            if (key.empty() || k == key)
                list.clear();
    }

  private:
    std::map<std::string, ListenerList<Args...>, std::less<>> lists_;
    RemovedDuringDispatch removed_;
};

}  // namespace platform
