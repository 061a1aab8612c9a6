/*
 * Creates on the stage first, since the move to child index 0 needs a parent.
 */
#include "view/backGrounds/LevelBackGround.h"

void LevelBackGround::create(bool, platform::display::Sprite* ownContainer) {
    ComponentView::create(true, ownContainer);
    if (auto* p = parent())
        p->setChildIndex(this, 0);
}
