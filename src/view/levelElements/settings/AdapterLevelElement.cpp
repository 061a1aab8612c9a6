/*
 * Gives a behaviour its place in the application's object registry and takes it out again. The
 * constructor only stores the element and its model; make registers the finished adapter
 * afterwards. Ticks arrive through handleNotification, which hands their number to the virtual
 * tickTimer that behaviours override.
 */
#include "view/levelElements/settings/AdapterLevelElement.h"

#include "controller/ApplicationFacade.h"
#include "model/ILevelElementModel.h"
#include "model/INotification.h"
#include "view/levelElements/LevelElement.h"

AdapterLevelElement::AdapterLevelElement(const std::shared_ptr<LevelElement>& levelElement)
    : levelElement_(levelElement), levelElementModel_(levelElement ? levelElement->elementModel() : nullptr) {
    setGameNeedRegister(false);
}

void AdapterLevelElement::registerWithBus() {
    if (registered_ || destroyed_)
        return;
    registered_ = true;
    appFacade.registerObject(selfValue(), false);
}

void AdapterLevelElement::destroy(bool removeFromStage) {
    if (destroyed_)
        return;
    destroyed_ = true;
    // An adapter that was never registered has nothing to leave, so it is only marked destroyed.
    if (registered_)
        AbstractGameObject::destroy(removeFromStage);
}

void AdapterLevelElement::handleNotification(const INotification& notification) {
    if (notification.isTick())
        tickTimer(notification.getBody().number());
}

void AdapterLevelElement::tickTimer(double) {
    auto element = levelElement();
    if (element && element->clearedByChangeLevel())
        destroy();
}

platform::Connection AdapterLevelElement::addEventListener(const std::string& type, IModel::Listener listener,
                                                           std::weak_ptr<const void> owner) {
    // A default owner and a dead one are both expired, but only the default one ranks equal to an
    // empty weak_ptr in owner order. An omitted owner takes the overload without one; a dead owner
    // is still passed on.
    if (owner.expired() && !owner.owner_before(std::weak_ptr<const void>{}) &&
        !std::weak_ptr<const void>{}.owner_before(owner))
        return EventDispatcher::addEventListener(type, std::move(listener));
    return EventDispatcher::addEventListener(type, std::move(listener), std::move(owner));
}

void AdapterLevelElement::removeEventListeners(const std::string& type) {
    EventDispatcher::removeEventListeners(type);
}
