/*
 * Gives the rope element its touch action in the constructor and, in create(), attaches the
 * adapter that builds and draws it, unless one is already set.
 */
#include "view/levelElements/rope/LevelElementRope.h"

#include "view/levelElements/settings/AdapterRegistry.h"

LevelElementRope::LevelElementRope(std::shared_ptr<IModel> aModel, std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setTouchAction(TOUCH_ACTION_RELEASE_BODY_JOINT);
}

void LevelElementRope::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    // The adapter takes a shared pointer to this element, and shared_from_this() cannot be used
    // while the constructor is still running.
    if (!adapter())
        setAdapter(AdapterRegistry::make("AdapterLevelElementRope",
                                         std::static_pointer_cast<LevelElement>(shared_from_this())));
    setRemovePhBodyAfterRemovedJoints(false);
}
