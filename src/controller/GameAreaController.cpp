/*
 * Turns the start of a touch into a level change. The view enclosing the touched object is looked
 * up, filtered by state, parent and touch phase, and the button's name then picks the model call.
 */
#include "controller/GameAreaController.h"

#include "model/IGameAreaModel.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "utils/GameUtils.h"
#include "view/ButtonGame.h"
#include "view/IViewObject.h"

void GameAreaController::onTouchHandler(platform::display::TouchEvent& event,
                                        platform::display::Stage* stage) {
    if (!model_ || !stage)
        return;
    const auto& touch = event.touch();
    auto* view = GameUtils::getParentObjectByClass<IViewObject>(touch.target());
    // Only an enabled view that is a direct child of the stage passes; a button nested in another
    // container is ignored.
    if (!view || !view->enabledElement() || view->display().parent() != stage)
        return;
    if (touch.phase() != platform::display::TouchPhase::Began)
        return;
    auto* button = dynamic_cast<ButtonGame*>(view);
    if (!button)
        return;
    const std::string& name = button->name();
    if (name == "buttonRestart")
        model_->changeLevel();
    else if (name == "buttonLevelDown")
        model_->changeLevel(-1);
    else if (name == "buttonLevelUp")
        model_->changeLevel(1);
}
