#pragma once

#include "controller/FactoryMethodCreation.h"

// The model registry: the behaviour adapters, in the order they were made. Duplicates are kept.
class FactoryModel : public FactoryMethodCreation {
  public:
    using FactoryMethodCreation::FactoryMethodCreation;
    void addNewObject(std::shared_ptr<IAppValue> obj,
                      platform::display::Sprite* container = nullptr) override;
    void removeObject(const std::shared_ptr<IAppValue>& obj, bool removeFromStage = false) override;
    void sendNotification(const std::string& name, const NotificationBody& body = {}) override;
    void updateObjects() override {}
};
