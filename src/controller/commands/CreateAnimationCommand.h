#pragma once

#include "controller/SimpleCommand.h"

// "create_animation": Shows a one-off effect clip at an element, on the play field or in the element's own
// container.
class CreateAnimationCommand : public SimpleCommand {
  public:
    explicit CreateAnimationCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_animation") {}
    void execute(const INotification& notification) override;
};
