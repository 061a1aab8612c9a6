#pragma once

#include "controller/SimpleCommand.h"

// "after_removed_element": Counts a removed bonus star (up to three) and shows the count.
class AfterRemovedElementCommand : public SimpleCommand {
  public:
    explicit AfterRemovedElementCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "after_removed_element") {}
    void execute(const INotification& notification) override;
};
