/*
 * Ties each model to the single facade and forwards its listener calls to the display layer's
 * dispatcher.
 */
#include "model/Model.h"

#include "controller/ApplicationFacade.h"

Model::Model() : appFacade(ApplicationFacade::getInstance()) {}

platform::Connection Model::addEventListener(const std::string& type, IModel::Listener listener,
                                             std::weak_ptr<const void> owner) {
    // An owner never given and one already destroyed are both expired; only the former is
    // equivalent to an empty weak_ptr.
    if (owner.expired() && !owner.owner_before(std::weak_ptr<const void>{}) &&
        !std::weak_ptr<const void>{}.owner_before(owner))
        return EventDispatcher::addEventListener(type, std::move(listener));
    return EventDispatcher::addEventListener(type, std::move(listener), std::move(owner));
}

void Model::removeEventListeners(const std::string& type) {
    EventDispatcher::removeEventListeners(type);
}
