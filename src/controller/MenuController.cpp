/*
 * Dispatches a triggered event by the name of its target, which must itself be a button. The first
 * matching name makes one model call, and an unknown name does nothing.
 */
#include "controller/MenuController.h"

#include "model/IMenuModel.h"
#include "platform/display/Button.h"
#include "platform/display/Event.h"

void MenuController::onTriggered(platform::display::Event& event, const std::string&) {
    // The cast also gives null for a null target, so one check covers both.
    auto* button = dynamic_cast<platform::display::Button*>(event.target());
    if (!button || !model_)
        return;
    const std::string& name = button->name();
    if (name == "buttonRestart")
        model_->restartLevel();
    else if (name == "buttonLevelUp")
        model_->changeLevel(1);
    else if (name == "buttonLevelDown")
        model_->changeLevel(-1);
    else if (name == "buttonReturn")
        model_->returnToMain();
}
