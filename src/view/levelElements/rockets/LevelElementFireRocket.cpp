#include "view/levelElements/rockets/LevelElementFireRocket.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/rockets/AttachedClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"

LevelElementFireRocket::LevelElementFireRocket(std::shared_ptr<IModel> aModel,
                                               std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)) {
    setTouchAction(TOUCH_ACTION_INCLUDE_ENGINE);
}

void LevelElementFireRocket::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    setAdapter(AdapterRegistry::make("AdapterLevelElementFireRocket",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
    setHeightStart(heightStart() - 5);
    setWidthStart(widthStart() - 8);
    setPivot(static_cast<float>(widthStart() / 2 + 5), static_cast<float>(heightStart() / 2));
    setPlayContent(true);
    setContentFPS(31);
    setPlayFromRandomFrame(true);
}

void LevelElementFireRocket::addAdditionalElements() {
    if (!mcFire1_)
        mcFire1_ = AttachedClip::attach("AssetSmallRocketFire", *this, -40, 15);
    if (!mcFire2_)
        mcFire2_ = AttachedClip::attach("AssetSmallRocketFire", *this, -40, 96);
}

void LevelElementFireRocket::useAdditionalElements(const NotificationBody&) {
    AttachedClip::show(mcFire1_, true);
    AttachedClip::show(mcFire2_, true);
}

void LevelElementFireRocket::destroy(bool removeFromStage) {
    AttachedClip::detach(mcFire1_);
    AttachedClip::detach(mcFire2_);
    LevelElement::destroy(removeFromStage);
}
