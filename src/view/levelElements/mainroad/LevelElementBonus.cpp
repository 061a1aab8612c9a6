/*
 * Configures a bonus star in two stages. Playback, removal clip and sound are set at every create,
 * while the adapter and the position shifts belong to the first create.
 */
#include "view/levelElements/mainroad/LevelElementBonus.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/settings/IAdapterLevelElement.h"

void LevelElementBonus::create(bool addToStage, platform::display::Sprite* ownContainer) {
    // Read before the base create and before an adapter is attached below. The shifts further down
    // add to current values, so repeating them would move the clip and the picture again.
    const bool first = !adapter();
    LevelElement::create(addToStage, ownContainer);
    auto picture = content();
    if (picture)
        picture->setTouchable(false);
    setPlayContent(true);
    setContentFPS(31);
    setAnimationClassName("AnimationBonus");
    setSoundRemoveId("AssetSound02");
    if (!first)
        return;
    auto adapter = AdapterRegistry::make("AdapterLevelElementRemovable",
                                         std::static_pointer_cast<LevelElement>(shared_from_this()));
    if (adapter) {
        // Adds to the adapter's own correction: (0, 0) would become (-11, -13).
        const auto p = adapter->pCorrect();
        adapter->setPCorrect({p.x + CLIP_SHIFT_X, p.y + CLIP_SHIFT_Y});
        setAdapter(adapter);
    }
    if (picture)
        picture->setPivot(picture->pivotX() + PICTURE_PIVOT_SHIFT, picture->pivotY() + PICTURE_PIVOT_SHIFT);
}
