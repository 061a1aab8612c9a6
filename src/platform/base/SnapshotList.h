#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Connection.h"
#include "platform/base/Lifetime.h"

namespace platform {

// What a walk does with an entry removed while the walk is under way. Display events and signals skip
// it; the framework's bus still calls it once (its next dispatch no longer does).
enum class RemovedDuringDispatch { Skipped, StillCalled };

// An entry that never finishes by itself (listeners: they stay until removed or their owner dies).
struct NeverFinished {
    template <typename Item>
    bool operator()(const Item&) const {
        return false;
    }
};

// Entries visited in the order they were added, under the rules every list of the program that calls back
// keeps (listeners, tickers, tweens, delays):
// - a walk visits the entries as they stood when it began: one added during it waits for the next walk;
// - one removed during it is skipped or still visited, as the list's RemovedDuringDispatch says;
// - one whose owner has died is skipped and dropped, and a living owner is held for the length of its visit;
// - one that `Finished` says is over (a tween that ended, a delay that fired) is skipped and dropped;
// - removed, dead and finished entries are dropped after the outermost walk and whenever an entry is added,
//   so a list that is rarely walked does not keep what they hold.
// add() returns the connection; dropping it removes the entry.
template <typename Item, typename Finished = NeverFinished>
class SnapshotList {
  public:
    explicit SnapshotList(RemovedDuringDispatch removed = RemovedDuringDispatch::Skipped)
        : removed_(removed) {}
    SnapshotList(const SnapshotList&) = delete;
    SnapshotList& operator=(const SnapshotList&) = delete;
    ~SnapshotList() { clear(); }

    [[nodiscard]] Connection add(Item item, Owner owner = {}) {
        compact();
        auto connected = std::make_shared<bool>(true);
        entries_.push_back(
            std::make_shared<Entry>(Entry{std::move(item), connected, std::move(owner), false}));
        return Connection(std::move(connected));
    }

    // Walks the entries; `visit(item)` returns false to stop the walk (an event whose propagation was
    // stopped). The walk is left in order when `visit` throws: the exception goes on to the caller.
    template <typename Visit>
    void visit(Visit&& visit) {
        if (removed_ == RemovedDuringDispatch::Skipped) {
            // No copy of the list is needed: an entry leaves entries_ only after the outermost walk (clear
            // and compact wait for it), so the first `count` places hold the entries the walk began with,
            // and those it would have left out then (removed, finished) are skipped at their turn anyway.
            Walk walk(*this);
            const std::size_t count = entries_.size();
            for (std::size_t i = 0; i < count; ++i) {
                Entry& e = *entries_[i];
                if (e.cleared || !*e.connected || Finished{}(e.item))
                    continue;
                const auto pin = e.owner.pin();
                if (!pin)
                    continue;
                if (!visit(e.item))
                    break;
            }
            return;
        }
        std::vector<std::shared_ptr<Entry>> snapshot;
        snapshot.reserve(entries_.size());
        for (const auto& e : entries_)
            if (*e->connected && !Finished{}(e->item))
                snapshot.push_back(e);
        Walk walk(*this);
        for (const auto& e : snapshot) {
            if (e->cleared || (removed_ == RemovedDuringDispatch::Skipped && !*e->connected) ||
                Finished{}(e->item))
                continue;
            const auto pin = e->owner.pin();
            if (!pin)
                continue;
            if (!visit(e->item))
                break;
        }
    }

    // Removes every entry `pred(item)` holds for; a walk under way treats them as removed.
    template <typename Pred>
    void removeIf(Pred&& pred) {
        for (auto& e : entries_)
            if (*e->connected && pred(static_cast<const Item&>(e->item)))
                *e->connected = false;
        compact();
    }

    // Calls `fn(item)` on every living entry, without a snapshot: `fn` must not call out of the list's
    // owner (it marks or reads the entries, as a pause or a lookup does).
    template <typename Fn>
    void forEach(Fn&& fn) {
        for (auto& e : entries_)
            if (living(*e))
                fn(e->item);
    }
    template <typename Pred>
    bool anyOf(Pred&& pred) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
            return living(*e) && pred(static_cast<const Item&>(e->item));
        });
    }
    template <typename Pred>
    std::size_t countIf(Pred&& pred) const {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
            return living(*e) && pred(static_cast<const Item&>(e->item));
        }));
    }

    // Entries still connected, unfinished and with a living owner.
    std::size_t size() const {
        return countIf([](const Item&) { return true; });
    }
    bool empty() const { return size() == 0; }

    // Removes every entry; a walk under way skips them, whatever the list's rule (they leave the list
    // when the outermost walk ends).
    void clear() {
        for (auto& e : entries_) {
            *e->connected = false;
            e->cleared = true;
        }
        if (depth_ == 0)
            entries_.clear();
    }

    // Drops removed, dead and finished entries (after the outermost walk: an inner call does nothing).
    void compact() {
        if (depth_ > 0)
            return;
        std::erase_if(entries_, [](const auto& e) { return !living(*e); });
    }

  private:
    struct Entry {
        Item item;
        std::shared_ptr<bool> connected;
        Owner owner;
        bool cleared = false;
    };
    static bool living(const Entry& e) { return *e.connected && e.owner.alive() && !Finished{}(e.item); }

    // The depth of nested walks; the outermost one compacts when it ends, also by an exception.
    class Walk {
      public:
        explicit Walk(SnapshotList& list) : list_(list) { ++list_.depth_; }
        ~Walk() {
            --list_.depth_;
            list_.compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

      private:
        SnapshotList& list_;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    RemovedDuringDispatch removed_;
    int depth_ = 0;
};

}  // namespace platform
