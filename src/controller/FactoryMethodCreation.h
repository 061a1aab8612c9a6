#pragma once

#include <memory>
#include <string>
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

    const std::vector<std::shared_ptr<IAppValue>>& arrObjects() const { return arrObjects_; }
    bool contains(const IAppValue* obj) const;

    // Delivers one record by the index walk to every entry that hears it (IAppValue::hearing). The front
    // hands the same record to its three registries.
    void deliver(const Notification& notification) {
        const DeliveryScope scope(front_);
        const unsigned kind = notification.isTick() ? IAppValue::HEARS_TICKS : IAppValue::HEARS_OTHERS;
        for (std::size_t i = 0; i < arrObjects_.size(); ++i) {
            if (!(hearing_[i] & kind))
                continue;
            std::shared_ptr<IAppValue> receiver = arrObjects_[i];
            if (receiver)
                receiver->handleNotification(notification);
        }
    }

  protected:
    // Appends an entry to the list.
    void append(std::shared_ptr<IAppValue> obj);
    // Takes the entry at the index out of the list (kept alive until the outermost delivery ends).
    void eraseAt(std::size_t index);
    // The index of the first occurrence, or npos.
    std::size_t indexOf(const IAppValue* obj) const;

    FactoryCenter& front_;
    ApplicationFacade& appFacade_;
    std::vector<std::shared_ptr<IAppValue>> arrObjects_;
    // What arrObjects_[i] hears (IAppValue::hearing, asked when it was appended): the two change together.
    std::vector<unsigned> hearing_;
};
