/*
 * Ignores the addToStage argument, creates on the stage, then reorders through GameUtils.
 */
#include "view/backGrounds/PopUpDefaultBackGround.h"

#include "utils/GameUtils.h"

void PopUpDefaultBackGround::create(bool, platform::display::Sprite* ownContainer) {
    ComponentView::create(true, ownContainer);
    GameUtils::bringToBack(this);
}
