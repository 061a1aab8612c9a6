#include "controller/commands/RemoveMenuCommand.h"

#include "controller/ApplicationFacade.h"
#include "view/GameArea.h"

void RemoveMenuCommand::execute(const INotification& notification) {
    if (auto field = gameArea())
        field->resumeGame();
    appFacade.removeViewObjectById(notification.getBody().text(), true);
}
