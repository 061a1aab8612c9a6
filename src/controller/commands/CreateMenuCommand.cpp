#include "controller/commands/CreateMenuCommand.h"

#include "controller/MenuController.h"
#include "controller/commands/PopUpOpening.h"
#include "model/MenuModel.h"
#include "model/NotificationBodies.h"
#include "utils/Imports.h"
#include "view/GameArea.h"
#include "view/popUps/PopUp.h"

void CreateMenuCommand::execute(const INotification& notification) {
    auto field = gameArea();
    const auto* request = notification.getBody().as<PopUpRequest>();
    if (!field || !request)
        return;
    auto model = std::make_shared<MenuModel>();
    model->setClassId(request->popUp);
    model->setParams(request->params);
    auto controller = std::make_shared<MenuController>(model);
    auto menu = PopUpOpening::open(*field, Imports::UI, request->popUp, model, controller);
    if (!menu)
        return;
    const auto p = request->p.value_or(platform::display::Point{});
    menu->setPosition(p.x, p.y);
    PopUpOpening::toFront(*menu);
}
