#pragma once

#include "controller/SimpleCommand.h"

// "create_particle": Starts a particle emitter that follows an element.
class CreateParticleCommand : public SimpleCommand {
  public:
    explicit CreateParticleCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_particle") {}
    void execute(const INotification& notification) override;
};
