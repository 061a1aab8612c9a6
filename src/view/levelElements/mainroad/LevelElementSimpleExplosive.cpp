/*
 * Gives the explosive its behaviour by attaching the bomb adapter after the base creation; a
 * repeated create keeps the adapter it already has.
 */
#include "view/levelElements/mainroad/LevelElementSimpleExplosive.h"

#include "view/levelElements/settings/AdapterRegistry.h"

void LevelElementSimpleExplosive::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (!adapter())
        setAdapter(AdapterRegistry::make("AdapterLevelElementBomb",
                                         std::static_pointer_cast<LevelElement>(shared_from_this())));
}
