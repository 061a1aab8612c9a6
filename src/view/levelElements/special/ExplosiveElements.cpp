/*
 * Hangs a hidden spark on the bomb and lights it on request. The spark has to be added first;
 * without its pictures lighting does nothing.
 */
#include "view/levelElements/special/ExplosiveElements.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/special/ExtraClip.h"

FusedBomb::FusedBomb(const char* className, platform::display::Point fuseTip, std::shared_ptr<IModel> aModel,
                     std::shared_ptr<IController> aController)
    : SpecialLevelElement(className, std::move(aModel), std::move(aController)), fuseTip_(fuseTip) {}

void FusedBomb::addAdditionalElements() {
    flame_ = ExtraClip::attach(*this, "AssetBombFire", 0, 0);
    if (!flame_)
        return;
    // With the pivot at (50, 60), a tip of {10, -45} and a 20 by 20 spark, the corner lands at
    // (50, 5).
    flame_->setPosition(pivotX() + fuseTip_.x - flame_->width() / 2,
                        pivotY() + fuseTip_.y - flame_->height() / 2);
}

void FusedBomb::useAdditionalElements(const NotificationBody&) {
    ExtraClip::light(flame_.get(), true);
}
