/*
 * Creates the view on the stage first, then has GameUtils::bringToBack reorder it.
 */
#include "view/backGrounds/PopUpHelpBackGround.h"

#include "utils/GameUtils.h"

void PopUpHelpBackGround::create(bool, platform::display::Sprite* ownContainer) {
    ComponentView::create(true, ownContainer);
    GameUtils::bringToBack(this);
}
