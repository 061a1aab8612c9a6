#include "view/levelElements/composite/CompositeLevelElementCannonLeft.h"

#include <numbers>

#include "platform/display/MovieClip.h"
#include "utils/GameUtils.h"
#include "view/levelElements/settings/AdapterRegistry.h"
#include "view/levelElements/special/ExtraClip.h"

CompositeLevelElementCannonLeft::CompositeLevelElementCannonLeft(std::shared_ptr<IModel> aModel,
                                                                 std::shared_ptr<IController> aController)
    : CompositeLevelElement(std::move(aModel), std::move(aController)) {
    setIsRightSide(false);
}

void CompositeLevelElementCannonLeft::create(bool addToStage, platform::display::Sprite* ownContainer) {
    CompositeLevelElement::create(addToStage, ownContainer);
    if (configured_)
        return;
    configured_ = true;
    setTouchAction(TOUCH_ACTION_ACTIVATE_ELEMENT);
    setAnimationClassName("AnimationShootCannon");
    setAdapter(AdapterRegistry::make("AdapterCompositeCannon",
                                     std::static_pointer_cast<LevelElement>(shared_from_this())));
}

void CompositeLevelElementCannonLeft::addAdditionalElements() {
    auto trunk = getChildById("trunk");
    if (!trunk)
        return;
    auto* trunkDisplay = dynamic_cast<platform::display::Sprite*>(&trunk->display());
    if (!trunkDisplay)
        return;
    flame_ =
        ExtraClip::attach(*trunkDisplay, "AssetBombFire", 179, -65, static_cast<float>(std::numbers::pi / 2));
    GameUtils::bringToFront(flame_.get());
}

void CompositeLevelElementCannonLeft::useAdditionalElements(const NotificationBody&) {
    isFire_ = !isFire_;
    ExtraClip::light(flame_.get(), isFire_);
}

void CompositeLevelElementCannonLeft::destroy(bool removeFromStage) {
    ExtraClip::detach(flame_);
    CompositeLevelElement::destroy(removeFromStage);
}
