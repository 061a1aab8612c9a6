#pragma once

#include "controller/SimpleCommand.h"

// "create_menu": Opens an in-game menu from its layout at the body's point; play goes on.
class CreateMenuCommand : public SimpleCommand {
  public:
    explicit CreateMenuCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_menu") {}
    void execute(const INotification& notification) override;
};
