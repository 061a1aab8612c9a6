/*
 * Each method passes its button press on as one notification through the facade and leaves the
 * model's own state unchanged.
 */
#include "model/PopUpModel.h"

#include "controller/ApplicationFacade.h"

void PopUpModel::closePopUp(const std::string& id) {
    appFacade.sendNotification("remove_popup", id);
}

void PopUpModel::restartLevel() {
    appFacade.sendNotification("restart_level");
}

void PopUpModel::nextLevel() {
    if (params_.isTrue())
        appFacade.sendNotification("return_to_main", true);
    else
        appFacade.sendNotification("change_level", 1);
}
