/*
 * Runs a mine's picture in two phases. create sets the body size, pivot and idle loop; switching
 * the force on passes to the adapter, and useAdditionalElements moves playback on to the arming
 * frames.
 */
#include "view/levelElements/mainroad/LevelElementMine.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"

void LevelElementMine::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (!adapter())
        setAdapter(AdapterRegistry::make("AdapterLevelElementMine",
                                         std::static_pointer_cast<LevelElement>(shared_from_this())));
    setHeightStart(heightStart() - 5);
    setWidthStart(widthStart() - 8);
    // Works from the reduced sizes: a start size of 68 by 45 becomes 60 by 40, so the pivot is (30
    // + 8, 20 + 5) = (38, 25).
    setPivot(static_cast<float>(widthStart() / 2 + 8), static_cast<float>(heightStart() / 2 + 5));
    setContentFPS(31);
    setFrameEnd(IDLE_FRAMES);
    setPlayContent(true);
    setPlayFromRandomFrame(true);
}

void LevelElementMine::setIncludeForce(bool v) {
    if (v && adapter())
        adapter()->activateElement();
}

void LevelElementMine::useAdditionalElements(const NotificationBody&) {
    auto clip = content();
    if (!clip)
        return;
    setFrame(ARMING_FRAME);
    setFrameStart(ARMING_FRAME);
    // Replaces the idle limit of 50, which would otherwise lie before the new start frame, 51.
    setFrameEnd(clip->numFrames());
    setStopOnEndContentFrame(true);
}
