/*
 * Prepares the rocket's size, pivot and adapter, and manages a pair of flame clips around its
 * picture. create does the one-time setup, addAdditionalElements attaches the clips, and
 * useAdditionalElements then lights or darkens them as each message asks. destroy detaches both
 * before the base class tears down the element.
 */
#include "view/levelElements/rockets/LevelElementRocketHorizontal.h"

#include "platform/display/MovieClip.h"
#include "utils/GameUtils.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/special/ExtraClip.h"

LevelElementRocketHorizontal::LevelElementRocketHorizontal(std::shared_ptr<IModel> aModel,
                                                           std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
    setIsNeedToBrake(true);
}

void LevelElementRocketHorizontal::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    // The changes below are relative: without this guard a second create would take another 80 off
    // the width, 160 in all.
    if (configured_)
        return;
    configured_ = true;
    setWidthStart(widthStart() - 80);
    setHeightStart(heightStart() - 10);
    setPivotX(pivotX() + 40);
    // shared_from_this needs an owning shared_ptr, so this cannot move into the constructor.
    setAdapter(AdapterRegistry::make("AdapterLevelElementRocketHorizontal",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}

void LevelElementRocketHorizontal::addAdditionalElements() {
    if (!mcFire1_)
        mcFire1_ = ExtraClip::attach(*this, "AssetRocketFire", -45, 58);
    // The flame picture points left; the right end's flame is its mirror image, spanning 161..225 as the
    // left one spans -45..19.
    if (!mcFire2_ && (mcFire2_ = ExtraClip::attach(*this, "AssetRocketFire", 225, 58)))
        mcFire2_->setScaleX(-1);
    GameUtils::bringToFront(content().get());
}

void LevelElementRocketHorizontal::useAdditionalElements(const NotificationBody& params) {
    const auto* flames = params.as<RocketFlames>();
    if (!flames)
        return;
    if (flames->off) {
        ExtraClip::light(mcFire1_.get(), false);
        ExtraClip::light(mcFire2_.get(), false);
    } else {
        // The other flame is not darkened, so a change of direction needs an `off` message first
        // or both burn.
        ExtraClip::light((flames->isRight ? mcFire1_ : mcFire2_).get(), true);
    }
}

void LevelElementRocketHorizontal::destroy(bool removeFromStage) {
    ExtraClip::detach(mcFire1_);
    ExtraClip::detach(mcFire2_);
    LevelElement::destroy(removeFromStage);
}
