/*
 * Makes the right barrel a composite part and trims its body once the base creation has run.
 */
#include "view/levelElements/cannons/LevelElementTrunkCannonRight.h"

#include "platform/display/MovieClip.h"

LevelElementTrunkCannonRight::LevelElementTrunkCannonRight(std::shared_ptr<IModel> aModel,
                                                           std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setIsCompositePart(true);
}

void LevelElementTrunkCannonRight::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    // Size and pivot are adjusted from their current values, so configured_ must let this run only
    // once; a second pass would shift the pivot by 12 and 24 in total.
    setWidthStart(widthStart() - 6);
    setHeightStart(heightStart() - 30);
    if (auto clip = content())
        clip->setPivot(clip->pivotX() + 6, clip->pivotY() + 12);
}
