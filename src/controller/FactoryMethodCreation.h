#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controller/DeliveryScope.h"
#include "model/IAppValue.h"
#include "model/Notification.h"
#include "model/NotificationBody.h"

class ApplicationFacade;
class FactoryCenter;

namespace platform::display {
class Sprite;
}

// The base of the three registries (views, models, controllers). Each holds one ordered live list and
// declares the registry operations; an operation a registry does not offer throws std::logic_error
// "Abstract method <name> must be overridden in a subclass".
//
// Walks (delivery, the per-tick update) go over the live list by index and re-read its length before
// every step: an object appended during a walk is reached in it; when the object being served, or one
// before it, leaves the list, the next one takes its place and misses this walk; removing later objects
// passes nobody over. An object taken out of the list during a delivery stays alive until the front's
// outermost delivery has ended.
//
// Storage: an entry keeps its slot for as long as it is registered. A removal empties the slot (found
// through a table, not by a search) instead of shifting the entries after it; the empty slots are closed
// up once they are half of the list and no walk is under way. Each walk keeps the slot of its place in
// the order, and a removal at or before that place moves it on by one entry, which gives the index
// walk's rules above without an index. Lists of the slots that hear ticks and the others let a delivery
// pass over every other entry without looking at it.
class FactoryMethodCreation {
  public:
    FactoryMethodCreation(FactoryCenter& front, ApplicationFacade& appFacade)
        : front_(front), appFacade_(appFacade) {}
    virtual ~FactoryMethodCreation() = default;
    FactoryMethodCreation(const FactoryMethodCreation&) = delete;
    FactoryMethodCreation& operator=(const FactoryMethodCreation&) = delete;

    virtual void addNewObject(std::shared_ptr<IAppValue> obj, platform::display::Sprite* container = nullptr);
    virtual void removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage = false);
    virtual void removeObjectById(const std::string& id, bool removeFromStage = false);
    virtual void sendNotification(const std::string& name, const NotificationBody& body = {});
    virtual void updateObjects();
    virtual void setElementState(bool enabled);
    virtual void removeAllNonPhysicsObjects();
    virtual void clearAllJoints();

    // The registered objects, in order.
    std::vector<std::shared_ptr<IAppValue>> arrObjects() const;
    bool contains(const IAppValue* obj) const { return index_.find(obj) != index_.end(); }

    // Delivers one record by the index walk to every entry that hears it (IAppValue::hearing). The front
    // hands the same record to its three registries.
    void deliver(const Notification& notification) {
        const DeliveryScope scope(front_);
        // No reference is taken per receiver: its slot holds it, and a removal during the delivery hands
        // it to the front, which keeps it until the outermost delivery has ended.
        walk(notification.isTick() ? tickHearers_ : otherHearers_,
             [&](std::size_t slot) { slots_[slot]->handleNotification(notification); });
    }

  protected:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Appends an entry to the list (a null one is not filed).
    void append(std::shared_ptr<IAppValue> obj);
    // Takes the entry in the slot out of the list (kept alive until the outermost delivery ends).
    void eraseAt(std::size_t slot);
    // The slot of the first occurrence, or npos.
    std::size_t indexOf(const IAppValue* obj) const {
        auto it = index_.find(obj);
        return it == index_.end() ? npos : it->second.first;
    }

    // A walk under way: `at` is the slot of the entry at the walk's place in the order, -1 before its
    // first step; past the last slot it counts the places beyond the end (entries appended later fill
    // them in turn).
    struct Walk {
        std::ptrdiff_t at = -1;
    };
    // Files a walk with the registry while it lives, so that removals move it on; no slot is closed up
    // while one is filed.
    class WalkScope {
      public:
        explicit WalkScope(FactoryMethodCreation& registry) : registry_(registry) {
            registry_.walks_.push_back(&walk);
        }
        ~WalkScope() {
            registry_.walks_.pop_back();
            registry_.closeUpIfSparse();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        Walk walk;

      private:
        FactoryMethodCreation& registry_;
    };
    // Serves, in order and by the walk's rules, each entry whose slot is in `listed` (ascending; an entry
    // appended during the walk is appended to it). `serve` gets the slot; it may register and remove
    // objects, and send notifications (walked by walks of their own).
    template <typename Serve>
    void walk(const std::vector<std::uint32_t>& listed, Serve&& serve) {
        WalkScope scope(*this);
        Walk& w = scope.walk;
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const std::uint32_t slot = listed[k];
            if (static_cast<std::ptrdiff_t>(slot) <= w.at || !slots_[slot])
                continue;
            w.at = slot;
            serve(static_cast<std::size_t>(slot));
        }
    }
    // The first filled slot after `at` (a place past the end moves on by one).
    std::ptrdiff_t nextFilled(std::ptrdiff_t at) const {
        const auto end = static_cast<std::ptrdiff_t>(slots_.size());
        ++at;
        while (at < end && !slots_[static_cast<std::size_t>(at)]) ++at;
        return at;
    }
    std::size_t slotCount() const { return slots_.size(); }

    // Hooks for a registry that keeps its own values per slot: a slot was emptied; the slots were closed
    // up (`to[old]` is the new slot of a filled one, npos for an empty one; `count` filled slots remain).
    virtual void slotErased(std::size_t) {}
    virtual void slotsClosedUp(const std::vector<std::uint32_t>&, std::size_t) {}
    // Keeps only the filled slots of a list of slots, renumbered.
    static void renumber(std::vector<std::uint32_t>& list, const std::vector<std::uint32_t>& to);

    FactoryCenter& front_;
    ApplicationFacade& appFacade_;
    // The entries by slot; an empty pointer is an emptied slot.
    std::vector<std::shared_ptr<IAppValue>> slots_;

  private:
    struct Occurrences {
        std::size_t first;  // the slot of the first one
        std::size_t count;
    };
    void closeUpIfSparse();
    void closeUp();

    std::unordered_map<const IAppValue*, Occurrences> index_;
    std::vector<std::uint32_t> tickHearers_, otherHearers_;
    std::size_t emptied_ = 0;
    std::vector<Walk*> walks_;
};
