#pragma once

#include "controller/SimpleCommand.h"

// "remove_popup": Resumes play and removes the first registered view of the body's id.
class RemovePopUpCommand : public SimpleCommand {
  public:
    explicit RemovePopUpCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "remove_popup") {}
    void execute(const INotification& notification) override;
};
