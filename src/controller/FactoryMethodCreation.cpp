#include "controller/FactoryMethodCreation.h"

#include <stdexcept>

#include "controller/FactoryCenter.h"

namespace {
[[noreturn]] void abstractMethod(const char* name) {
    throw std::logic_error(std::string("Abstract method ") + name + " must be overridden in a subclass");
}
}  // namespace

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

bool FactoryMethodCreation::contains(const IAppValue* obj) const {
    return indexOf(obj) != std::string::npos;
}

std::size_t FactoryMethodCreation::indexOf(const IAppValue* obj) const {
    for (std::size_t i = 0; i < arrObjects_.size(); ++i) {
        if (arrObjects_[i].get() == obj)
            return i;
    }
    return std::string::npos;
}

void FactoryMethodCreation::append(std::shared_ptr<IAppValue> obj) {
    hearing_.push_back(obj ? obj->hearing() : IAppValue::HEARS_NOTHING);
    arrObjects_.push_back(std::move(obj));
}

void FactoryMethodCreation::eraseAt(std::size_t index) {
    if (index >= arrObjects_.size())
        return;
    front_.keepUntilDeliveryEnds(arrObjects_[index]);
    arrObjects_.erase(arrObjects_.begin() + static_cast<std::ptrdiff_t>(index));
    hearing_.erase(hearing_.begin() + static_cast<std::ptrdiff_t>(index));
}
