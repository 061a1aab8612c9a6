/*
 * Gives plain views their default behaviour: a tick notification becomes a tickTimer() call with
 * the step taken from its body, other notifications are ignored, and child operations throw.
 */
#include "view/ComponentView.h"

#include <stdexcept>

#include "controller/IController.h"
#include "model/IModel.h"

ComponentView::ComponentView(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController)
    : aModel_(std::move(aModel)), aController_(std::move(aController)) {}

void ComponentView::handleNotification(const INotification& notification) {
    if (notification.isTick())
        tickTimer(notification.getBody().number());
}

// Empty rather than pure, so a view with nothing to do per tick need not override it.
void ComponentView::tickTimer(double) {}

void ComponentView::add(std::shared_ptr<IViewObject>) {
    // Throwing makes a child operation on a view without children fail at the call instead of
    // losing the child silently.
    throw std::logic_error("add operation not supported");
}

void ComponentView::remove(const std::shared_ptr<IViewObject>&, bool) {
    throw std::logic_error("remove operation not supported");
}

std::shared_ptr<IViewObject> ComponentView::getChildByClassName(const std::string&) const {
    throw std::logic_error("getChildByClassName operation not supported");
}

std::shared_ptr<IViewObject> ComponentView::getChildById(const std::string&) const {
    throw std::logic_error("getChildById operation not supported");
}

std::vector<std::shared_ptr<IViewObject>>& ComponentView::getAllChildren() {
    throw std::logic_error("getAllChildren operation not supported");
}
