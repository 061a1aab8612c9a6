/*
 * Prepares a rocket that burns when lit. create shapes the body and starts the picture,
 * addAdditionalElements hangs two flames on it, useAdditionalElements lights them, and destroy
 * detaches them ahead of the base class. The flame handles are the state these methods share.
 */
#include "view/levelElements/rockets/LevelElementFireRocket.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/special/ExtraClip.h"

LevelElementFireRocket::LevelElementFireRocket(std::shared_ptr<IModel> aModel,
                                               std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setTouchAction(TOUCH_ACTION_INCLUDE_ENGINE);
}

void LevelElementFireRocket::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    // Without this guard each further create would take another 5 off the height and 8 off the
    // width.
    if (configured_)
        return;
    configured_ = true;
    setAdapter(AdapterRegistry::make("AdapterLevelElementFireRocket",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
    setHeightStart(heightStart() - 5);
    setWidthStart(widthStart() - 8);
    // Uses the reduced sizes: a start size of 98 by 45 becomes 90 by 40, and the pivot is (45 + 5,
    // 20) = (50, 20).
    setPivot(static_cast<float>(widthStart() / 2 + 5), static_cast<float>(heightStart() / 2));
    setPlayContent(true);
    setContentFPS(31);
    setPlayFromRandomFrame(true);
}

void LevelElementFireRocket::addAdditionalElements() {
    // Each flame has its own check, so a repeated call adds only one that is missing. Both share x
    // = -40 and stand 96 - 15 = 81 apart.
    if (!mcFire1_)
        mcFire1_ = ExtraClip::attach(*this, "AssetSmallRocketFire", -40, 15);
    if (!mcFire2_)
        mcFire2_ = ExtraClip::attach(*this, "AssetSmallRocketFire", -40, 96);
}

void LevelElementFireRocket::useAdditionalElements(const NotificationBody&) {
    ExtraClip::light(mcFire1_.get(), true);
    ExtraClip::light(mcFire2_.get(), true);
}

void LevelElementFireRocket::destroy(bool removeFromStage) {
    ExtraClip::detach(mcFire1_);
    ExtraClip::detach(mcFire2_);
    LevelElement::destroy(removeFromStage);
}
