#include "controller/commands/PauseGameCommand.h"

#include "view/GameArea.h"

void PauseGameCommand::execute(const INotification& notification) {
    auto field = gameArea();
    if (!field)
        return;
    if (notification.getBody().isTrue())
        field->pauseGame(true);
    else
        field->resumeGame();
}
