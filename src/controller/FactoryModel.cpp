/*
 * Keeps entries in the base's slot list, leaves the container unused, and lets removal of an
 * unregistered object pass silently.
 */
#include "controller/FactoryModel.h"

void FactoryModel::addNewObject(std::shared_ptr<IAppValue> obj, platform::display::Sprite*) {
    if (obj)
        append(std::move(obj));
}

void FactoryModel::removeObject(const std::shared_ptr<IAppValue>& obj, bool) {
    eraseAt(indexOf(obj.get()));
}

void FactoryModel::sendNotification(const std::string& name, const NotificationBody& body) {
    deliver(Notification(name, body));
}
