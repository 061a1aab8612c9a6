#pragma once

#include "controller/SimpleCommand.h"

// "pause_game": true pauses play, anything else resumes it.
class PauseGameCommand : public SimpleCommand {
  public:
    explicit PauseGameCommand(std::weak_ptr<GameArea> receiver)
        : SimpleCommand(std::move(receiver), "pause_game") {}
    void execute(const INotification& notification) override;
};
