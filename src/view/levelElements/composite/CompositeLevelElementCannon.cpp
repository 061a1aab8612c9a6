/*
 * Runs the behaviour both cannon facings share. The first create prepares the touch action, shot
 * clip name and adapter; addAdditionalElements then hangs the spark on the trunk, and
 * useAdditionalElements lights or douses it. The spark is held in flame_ from its attachment until
 * destroy detaches it.
 */
#include "view/levelElements/composite/CompositeLevelElementCannon.h"

#include "platform/display/MovieClip.h"
#include "utils/GameUtils.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/special/ExtraClip.h"

CompositeLevelElementCannon::CompositeLevelElementCannon(std::shared_ptr<IModel> aModel,
                                                         std::shared_ptr<IController> aController,
                                                         bool rightSide, Spark spark)
    : CompositeLevelElement(std::move(aModel), std::move(aController)), spark_(spark) {
    setIsRightSide(rightSide);
}

void CompositeLevelElementCannon::create(bool addToStage, platform::display::Sprite* ownContainer) {
    CompositeLevelElement::create(addToStage, ownContainer);
    // A second create must not build another adapter over the one in use.
    if (configured_)
        return;
    configured_ = true;
    // The parts are there by now: each takes the touch action (a touch on the trunk reaches the cannon).
    setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
    setAnimationClassName("AnimationShootCannon");
    setAdapter(AdapterRegistry::make("AdapterCompositeCannon",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}

void CompositeLevelElementCannon::addAdditionalElements() {
    if (flame_)
        return;
    // Without a trunk flame_ stays null, so a later call tries again.
    auto trunk = getChildById("trunk");
    if (!trunk)
        return;
    auto* trunkDisplay = dynamic_cast<platform::display::Sprite*>(&trunk->display());
    if (!trunkDisplay)
        return;
    flame_ = ExtraClip::attach(*trunkDisplay, "AssetBombFire", spark_.x, spark_.y, spark_.rotation);
    GameUtils::bringToFront(flame_.get());
}

void CompositeLevelElementCannon::useAdditionalElements(const NotificationBody&) {
    // The flag flips even when no spark has been made, so isFire() follows the number of calls:
    // true after one, false after two.
    isFire_ = !isFire_;
    ExtraClip::light(flame_.get(), isFire_);
}

void CompositeLevelElementCannon::destroy(bool removeFromStage) {
    // The spark hangs on the trunk's display, so it is detached before the base class tears the
    // cannon down.
    ExtraClip::detach(flame_);
    CompositeLevelElement::destroy(removeFromStage);
}
