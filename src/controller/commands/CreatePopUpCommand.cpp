#include "controller/commands/CreatePopUpCommand.h"

#include "controller/PopUpController.h"
#include "controller/commands/PopUpOpening.h"
#include "model/NotificationBodies.h"
#include "model/PopUpModel.h"
#include "utils/Imports.h"
#include "view/GameArea.h"
#include "view/popUps/PopUp.h"

void CreatePopUpCommand::execute(const INotification& notification) {
    auto field = gameArea();
    const auto* request = notification.getBody().as<PopUpRequest>();
    if (!field || !request)
        return;
    auto model = std::make_shared<PopUpModel>();
    model->setClassId(request->popUp);
    model->setParams(request->params);
    auto controller = std::make_shared<PopUpController>(model);
    auto popUp = PopUpOpening::open(*field, Imports::POPUPS, request->popUp, model, controller);
    if (!popUp)
        return;
    popUp->showParams();
    PopUpOpening::centre(*field, *popUp);
    PopUpOpening::toFront(*popUp);
    field->pauseGame(true);
}
