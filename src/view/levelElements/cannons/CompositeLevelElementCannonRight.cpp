#include "view/levelElements/cannons/CompositeLevelElementCannonRight.h"

#include <numbers>

#include "platform/display/MovieClip.h"
#include "utils/GameUtils.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/special/ExtraClip.h"

CompositeLevelElementCannonRight::CompositeLevelElementCannonRight(std::shared_ptr<IModel> aModel,
                                                                   std::shared_ptr<IController> aController)
    : CompositeLevelElement(std::move(aModel), std::move(aController)) {
    setIsRightSide(true);
}

void CompositeLevelElementCannonRight::create(bool addToStage, platform::display::Sprite* ownContainer) {
    CompositeLevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    // The parts are there by now: each takes the touch action (a touch on the trunk reaches the cannon).
    setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
    setAnimationClassName("AnimationShootCannon");
    setAdapter(AdapterRegistry::make("AdapterCompositeCannon",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}

void CompositeLevelElementCannonRight::addAdditionalElements() {
    auto trunk = std::dynamic_pointer_cast<LevelElement>(getChildById("trunk"));
    if (!trunk || mcFire_)
        return;
    mcFire_ = ExtraClip::attach(*trunk, "AssetBombFire", 6, 19, static_cast<float>(-std::numbers::pi / 2));
    GameUtils::bringToFront(mcFire_.get());
}

void CompositeLevelElementCannonRight::useAdditionalElements(const NotificationBody&) {
    isFire_ = !isFire_;
    ExtraClip::light(mcFire_.get(), isFire_);
}

void CompositeLevelElementCannonRight::destroy(bool removeFromStage) {
    ExtraClip::detach(mcFire_);
    CompositeLevelElement::destroy(removeFromStage);
}
