/*
 * Runs the slot list the registries share: append files an entry at the end, eraseAt empties its
 * slot, and closeUp packs the filled slots together. The index, the hearing lists, the walks'
 * places and a derived registry's own values all refer to slot numbers, so each change here must
 * keep them in step.
 */
#include "controller/FactoryMethodCreation.h"

#include <stdexcept>

#include "controller/FactoryCenter.h"

namespace {
[[noreturn]] void abstractMethod(const char* name) {
    throw std::logic_error(std::string("Abstract method ") + name + " must be overridden in a subclass");
}
}  // namespace

// These defaults throw instead of being pure virtual, so a registry can leave an operation out and
// still be created: FactoryModel has no removeObjectById, and calling it there ends here.
void FactoryMethodCreation::addNewObject(std::shared_ptr<IAppValue>, platform::display::Sprite*) {
    abstractMethod("addNewObject");
}
void FactoryMethodCreation::removeObject(const std::shared_ptr<IAppValue>&, bool) {
    abstractMethod("removeObject");
}
void FactoryMethodCreation::removeObjectById(const std::string&, bool) {
    abstractMethod("removeObjectById");
}
void FactoryMethodCreation::sendNotification(const std::string&, const NotificationBody&) {
    abstractMethod("sendNotification");
}
void FactoryMethodCreation::updateObjects() {
    abstractMethod("updateObjects");
}
void FactoryMethodCreation::setElementState(bool) {
    abstractMethod("setElementState");
}
void FactoryMethodCreation::removeAllNonPhysicsObjects() {
    abstractMethod("removeAllNonPhysicsObjects");
}
void FactoryMethodCreation::clearAllJoints() {
    abstractMethod("clearAllJoints");
}

std::vector<std::shared_ptr<IAppValue>> FactoryMethodCreation::arrObjects() const {
    std::vector<std::shared_ptr<IAppValue>> out;
    out.reserve(slots_.size() - emptied_);
    for (const auto& entry : slots_) {
        if (entry)
            out.push_back(entry);
    }
    return out;
}

void FactoryMethodCreation::append(std::shared_ptr<IAppValue> obj) {
    if (!obj)
        return;
    const std::size_t slot = slots_.size();
    // Asked once, at filing: an object whose hearing() changes later stays in the lists chosen
    // now.
    const unsigned hearing = obj->hearing();
    if (hearing & IAppValue::HEARS_TICKS)
        tickHearers_.push_back(static_cast<std::uint32_t>(slot));
    if (hearing & IAppValue::HEARS_OTHERS)
        otherHearers_.push_back(static_cast<std::uint32_t>(slot));
    // For a duplicate, try_emplace leaves the first slot as it was and only the count grows. The
    // key is read before obj is moved away below.
    auto [it, added] = index_.try_emplace(obj.get(), Occurrences{slot, 0});
    ++it->second.count;
    slots_.push_back(std::move(obj));
}

void FactoryMethodCreation::eraseAt(std::size_t slot) {
    if (slot >= slots_.size() || !slots_[slot])
        return;
    // Released when this returns, after the list is whole again: a destructor may reach the bus.
    std::shared_ptr<IAppValue> gone = std::move(slots_[slot]);
    ++emptied_;
    auto it = index_.find(gone.get());
    if (--it->second.count == 0) {
        index_.erase(it);
    } else if (it->second.first == slot) {
        // The count is still above zero, so a later occurrence exists and the search ends. With
        // one object in slots 2 and 5, emptying 2 makes 5 the first.
        std::size_t next = slot + 1;
        while (slots_[next] != gone) ++next;
        it->second.first = next;
    }
    // With slots 0 to 5 filled and a walk at 3, emptying slot 1 moves the walk to 4; it then
    // passes over 4 and serves 5.
    for (Walk* w : walks_) {
        if (static_cast<std::ptrdiff_t>(slot) <= w->at)
            w->at = nextFilled(w->at);
    }
    slotErased(slot);
    front_.keepUntilDeliveryEnds(gone);
    closeUpIfSparse();
}

void FactoryMethodCreation::closeUpIfSparse() {
    if (walks_.empty() && emptied_ > 0 && emptied_ * 2 >= slots_.size())
        closeUp();
}

void FactoryMethodCreation::closeUp() {
    constexpr auto none = static_cast<std::uint32_t>(npos);
    std::vector<std::uint32_t> to(slots_.size(), none);
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (!slots_[slot])
            continue;
        to[slot] = static_cast<std::uint32_t>(count);
        // Slots A, empty, B give `to` = 0, none, 1: B moves from 2 to 1, and its index entry must
        // follow or indexOf would point past the list.
        if (slot != count) {
            auto& occurrences = index_.find(slots_[slot].get())->second;
            if (occurrences.first == slot)
                occurrences.first = count;
            slots_[count] = std::move(slots_[slot]);
        }
        ++count;
    }
    slots_.resize(count);
    emptied_ = 0;
    renumber(tickHearers_, to);
    renumber(otherHearers_, to);
    slotsClosedUp(to, count);
}

// Works in place and keeps the ascending order that walk() relies on; slots emptied since the last
// closing up drop out here.
void FactoryMethodCreation::renumber(std::vector<std::uint32_t>& list, const std::vector<std::uint32_t>& to) {
    std::size_t kept = 0;
    for (const std::uint32_t slot : list) {
        if (to[slot] != static_cast<std::uint32_t>(npos))
            list[kept++] = to[slot];
    }
    list.resize(kept);
}
