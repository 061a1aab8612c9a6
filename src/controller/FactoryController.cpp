/*
 * Stores entries through the base's slot list; removing an unregistered object does nothing,
 * because indexOf gives npos and eraseAt ignores it.
 */
#include "controller/FactoryController.h"

void FactoryController::addNewObject(std::shared_ptr<IAppValue> obj, platform::display::Sprite*) {
    if (obj)
        append(std::move(obj));
}

void FactoryController::removeObject(const std::shared_ptr<IAppValue>& obj, bool) {
    eraseAt(indexOf(obj.get()));
}

void FactoryController::sendNotification(const std::string& name, const NotificationBody& body) {
    deliver(Notification(name, body));
}
