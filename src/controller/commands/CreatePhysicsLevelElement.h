#pragma once

#include "controller/SimpleCommand.h"

// "create_physics_level_element": Adds a new element with bodies to the running level and hands it back to
// the element that asked (its params' `lastCreatedEl`, a weak reference) before the send returns.
class CreatePhysicsLevelElement : public SimpleCommand {
  public:
    explicit CreatePhysicsLevelElement(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_physics_level_element") {}
    void execute(const INotification& notification) override;
};
