/*
 * Maps the name of a triggered button to one pop-up model call. The event's target must itself be
 * a button, and names outside the list do nothing.
 */
#include "controller/PopUpController.h"

#include "model/IPopUpModel.h"
#include "platform/display/Button.h"
#include "platform/display/Event.h"

void PopUpController::onTriggered(platform::display::Event& event, const std::string& id) {
    auto* button = dynamic_cast<platform::display::Button*>(event.target());
    if (!button || !model_)
        return;
    const std::string& name = button->name();
    // Only closing passes the id on, to tell the model which pop-up is meant; the other calls do
    // not carry it.
    if (name == "buttonClose")
        model_->closePopUp(id);
    else if (name == "buttonRestart")
        model_->restartLevel();
    else if (name == "buttonLevelUp")
        model_->nextLevel();
    else if (name == "buttonHouse1")
        model_->chooseHouse(1);
    else if (name == "buttonHouse2")
        model_->chooseHouse(2);
    else if (name == "buttonHouse3")
        model_->chooseHouse(3);
}
