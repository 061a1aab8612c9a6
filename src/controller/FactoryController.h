#pragma once

#include "controller/FactoryMethodCreation.h"

// The controller registry: the commands (and any registered controller), in registration order.
// Duplicates are kept.
class FactoryController : public FactoryMethodCreation {
  public:
    using FactoryMethodCreation::FactoryMethodCreation;
    void addNewObject(std::shared_ptr<IAppValue> obj,
                      platform::display::Sprite* container = nullptr) override;
    void removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage = false) override;
    void sendNotification(const std::string& name, const NotificationBody& body = {}) override;
    void updateObjects() override {}
};
