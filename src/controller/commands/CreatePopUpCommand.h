#pragma once

#include "controller/SimpleCommand.h"

// "create_popup": Opens an in-game pop-up from its layout, centred on the play field, and pauses play. A
// pop-up whose layout does not exist is not opened (logged).
class CreatePopUpCommand : public SimpleCommand {
  public:
    explicit CreatePopUpCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_popup") {}
    void execute(const INotification& notification) override;
};
