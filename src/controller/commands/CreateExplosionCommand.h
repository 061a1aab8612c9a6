#pragma once

#include "controller/SimpleCommand.h"

// "create_explosion": Shows the blast clip where the exploding element was (read from the request's snapshot,
// since the element is destroyed first), shakes the play field unless told not to and plays "AssetSound01".
class CreateExplosionCommand : public SimpleCommand {
  public:
    explicit CreateExplosionCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_explosion") {}
    void execute(const INotification& notification) override;
};
