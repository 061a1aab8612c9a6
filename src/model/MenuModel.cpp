/*
 * Sends the menu's actions out as notifications through the facade; returning to the main screen
 * removes the menu first, then announces the return.
 */
#include "model/MenuModel.h"

#include "controller/ApplicationFacade.h"

void MenuModel::changeLevel(int step) {
    appFacade.sendNotification("change_level", step);
}

void MenuModel::restartLevel() {
    appFacade.sendNotification("restart_level");
}

void MenuModel::returnToMain() {
    appFacade.sendNotification("remove_menu", classId_);
    appFacade.sendNotification("return_to_main");
}

void MenuModel::removeMenu(const std::string& id) {
    appFacade.sendNotification("remove_menu", id);
}
