/*
 * Gives a composite element the fire rocket's adapter. The touch action is set at construction,
 * and the adapter follows in create, once the base class has done its own creation.
 */
#include "view/levelElements/rockets/CompositeLevelElementRocket.h"

#include "view/levelElements/settings/AdapterRegistry.h"

CompositeLevelElementRocket::CompositeLevelElementRocket(std::shared_ptr<IModel> aModel,
                                                         std::shared_ptr<IController> aController)
    : CompositeLevelElement(std::move(aModel), std::move(aController)) {
    setTouchAction(TOUCH_ACTION_INCLUDE_ENGINE);
}

void CompositeLevelElementRocket::create(bool addToStage, platform::display::Sprite* ownContainer) {
    CompositeLevelElement::create(addToStage, ownContainer);
    // The base create runs on every call, but the adapter is made just once, so its state survives
    // a repeated create.
    if (configured_)
        return;
    configured_ = true;
    setAdapter(AdapterRegistry::make("AdapterLevelElementFireRocket",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}
