#include "controller/FactoryCenter.h"

#include "controller/IController.h"
#include "model/IModel.h"
#include "view/IViewObject.h"

FactoryCenter::FactoryCenter(ApplicationFacade& appFacade)
    : model_(*this, appFacade), view_(*this, appFacade), controller_(*this, appFacade) {}

FactoryCenter::~FactoryCenter() = default;

void FactoryCenter::addNewObject(const std::shared_ptr<IAppValue>& obj,
                                 platform::display::Sprite* container) {
    if (!obj)
        return;
    if (std::dynamic_pointer_cast<IViewObject>(obj))
        view_.addNewObject(obj, container);
    if (std::dynamic_pointer_cast<IModel>(obj))
        model_.addNewObject(obj, nullptr);
    if (std::dynamic_pointer_cast<IController>(obj))
        controller_.addNewObject(obj, nullptr);
}

void FactoryCenter::removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage) {
    if (!obj)
        return;
    // A registered view is known without a cast (a rope's fade removes hundreds of pieces in one tick);
    // an unregistered one still gets the view registry's loss tests. The other two registries do nothing
    // for an object they do not hold.
    if (view_.contains(obj.get()) || dynamic_cast<IViewObject*>(obj.get()))
        view_.removeObject(obj, removeFromStage);
    if (model_.contains(obj.get()) && dynamic_cast<IModel*>(obj.get()))
        model_.removeObject(obj, removeFromStage);
    if (controller_.contains(obj.get()) && dynamic_cast<IController*>(obj.get()))
        controller_.removeObject(obj, removeFromStage);
}

void FactoryCenter::removeViewObjectById(const std::string& id, bool removeFromStage) {
    view_.removeObjectById(id, removeFromStage);
}

void FactoryCenter::sendNotification(const std::string& name, const NotificationBody& body) {
    DeliveryScope scope(*this);
    // One record for the three registries: it cannot be changed through INotification.
    const Notification notification(name, body);
    view_.deliver(notification);
    model_.deliver(notification);
    controller_.deliver(notification);
}

void FactoryCenter::updateObjects() {
    DeliveryScope scope(*this);
    view_.updateObjects();
    model_.updateObjects();
    controller_.updateObjects();
}

void FactoryCenter::keepUntilDeliveryEnds(std::shared_ptr<IAppValue> obj) {
    if (depth_ > 0 && obj)
        kept_.push_back(std::move(obj));
}
