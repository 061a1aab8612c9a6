#pragma once

#include "controller/SimpleCommand.h"

// "remove_menu": Resumes play and removes the first registered view of the body's id.
class RemoveMenuCommand : public SimpleCommand {
  public:
    explicit RemoveMenuCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "remove_menu") {}
    void execute(const INotification& notification) override;
};
