#pragma once

#include "controller/SimpleCommand.h"

// "level_completed": Hands the result (win flag, time played, stars) to the host, empties the physics world,
// stops the looping sound and stops the frame clock, so nothing of the level goes on under the result screen.
class LevelCompletedCommand : public SimpleCommand {
  public:
    explicit LevelCompletedCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "level_completed") {}
    void execute(const INotification& notification) override;
};
