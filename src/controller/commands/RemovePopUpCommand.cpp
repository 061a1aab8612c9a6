#include "controller/commands/RemovePopUpCommand.h"

#include "controller/ApplicationFacade.h"
#include "view/GameArea.h"

void RemovePopUpCommand::execute(const INotification& notification) {
    if (auto field = gameArea())
        field->resumeGame();
    appFacade.removeViewObjectById(notification.getBody().text(), true);
}
