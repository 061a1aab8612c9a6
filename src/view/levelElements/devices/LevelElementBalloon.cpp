/*
 * Sets up a tappable balloon: the constructor chooses the touch action, and create lets the base
 * class build the element before adjusting the body, the removal effects and the adapter.
 */
#include "view/levelElements/devices/LevelElementBalloon.h"

#include "view/levelElements/settings/AdapterRegistry.h"

LevelElementBalloon::LevelElementBalloon(std::shared_ptr<IModel> aModel,
                                         std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
}

void LevelElementBalloon::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    setHeightStart(heightStart() - 5);
    setAnimationClassName("AnimationDestroyBox");
    setSoundRemoveId("AssetSound20");
    // Uses the height already reduced above: a start height of 85 becomes 80, which gives a pivot
    // of 80 / 2 - 20 = 20.
    setPivotY(static_cast<float>(heightStart() / 2 - 20));
    // shared_from_this needs an existing shared_ptr owner, so the adapter is made here and not in
    // the constructor.
    setAdapter(AdapterRegistry::make("AdapterLevelElementBalloon",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}
