/*
 * Sets up the shell once: the first create adds the bomb adapter and the close-teleport flag, and
 * later calls stop after the base creation.
 */
#include "view/levelElements/cannons/LevelElementShellCannon.h"

#include "view/levelElements/settings/AdapterRegistry.h"

void LevelElementShellCannon::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    setAdapter(AdapterRegistry::make("AdapterLevelElementBomb",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
    setCloseTp(true);
}
