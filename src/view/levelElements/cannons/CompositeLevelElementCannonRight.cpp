#include "view/levelElements/cannons/CompositeLevelElementCannonRight.h"

#include <numbers>

#include "platform/display/MovieClip.h"
#include "utils/GameUtils.h"
#include "view/levelElements/rockets/AttachedClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"

CompositeLevelElementCannonRight::CompositeLevelElementCannonRight(std::shared_ptr<IModel> aModel,
                                                                   std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {}

void CompositeLevelElementCannonRight::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    // The parts are there by now: each takes the touch action (a touch on the trunk reaches the cannon).
    setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
    for (auto& part : getAllChildren())
        if (part)
            part->setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
    setAnimationClassName("AnimationShootCannon");
    setAdapter(AdapterRegistry::make("AdapterCompositeCannon",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}

void CompositeLevelElementCannonRight::addAdditionalElements() {
    auto trunk = std::dynamic_pointer_cast<LevelElement>(getChildById("trunk"));
    if (!trunk || mcFire_)
        return;
    mcFire_ = AttachedClip::attach("AssetBombFire", *trunk, 6, 19, static_cast<float>(-std::numbers::pi / 2));
    GameUtils::bringToFront(mcFire_.get());
}

void CompositeLevelElementCannonRight::useAdditionalElements(const NotificationBody&) {
    isFire_ = !isFire_;
    AttachedClip::show(mcFire_, isFire_);
}

void CompositeLevelElementCannonRight::destroy(bool removeFromStage) {
    AttachedClip::detach(mcFire_);
    LevelElement::destroy(removeFromStage);
}
