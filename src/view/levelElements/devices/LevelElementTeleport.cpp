/*
 * Turns a plain level element into a portal by running the base creation, then fixing its size,
 * its picture's playback and its adapter.
 */
#include "view/levelElements/devices/LevelElementTeleport.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"

void LevelElementTeleport::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    // Set after the base create so that these fixed values are the last ones written.
    setWidthStart(60);
    setHeightStart(80);
    if (auto clip = content())
        clip->setTouchable(false);
    setPlayContent(true);
    setContentFPS(31);
    setAnimationClassName("AnimationIce");
    setAdapter(AdapterRegistry::make("AdapterLevelElementTeleport",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}
