/*
 * Makes the left barrel a composite part and fits its body size and picture pivot after the base
 * creation.
 */
#include "view/levelElements/cannons/LevelElementTrunkCannonLeft.h"

#include "platform/display/MovieClip.h"

LevelElementTrunkCannonLeft::LevelElementTrunkCannonLeft(std::shared_ptr<IModel> aModel,
                                                         std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setIsCompositePart(true);
}

void LevelElementTrunkCannonLeft::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    // These changes are relative to the current values, so without configured_ a second create
    // would take off 36 and 60 in total.
    setWidthStart(widthStart() - 18);
    setHeightStart(heightStart() - 30);
    if (auto clip = content())
        clip->setPivot(clip->pivotX(), clip->pivotY() + 12);
}
