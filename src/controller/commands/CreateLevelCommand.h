#pragma once

#include "controller/SimpleCommand.h"

// "create_level": Builds the current level: the level model and the layout's objects, the previous level torn
// down, level elements handed to the physics world and every other object created on the play field.
// The changing-level flag is cleared at the end whatever happens on the way.
class CreateLevelCommand : public SimpleCommand {
  public:
    explicit CreateLevelCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "create_level") {}
    void execute(const INotification& notification) override;
};
