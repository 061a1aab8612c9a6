/*
 * Applies a class's table row to the level element base in two stages. The constructor sets the
 * touch action and flags; create runs the base create first and then, on the first call only,
 * configure() for everything that depends on the shape size, the picture or shared ownership. The
 * corrected size is remembered and put back on later creates.
 */
#include "view/levelElements/special/SpecialLevelElement.h"

#include "platform/display/MovieClip.h"
#include "view/levelElements/settings/AdapterRegistry.h"

SpecialLevelElement::SpecialLevelElement(const std::string& className, std::shared_ptr<IModel> aModel,
                                         std::shared_ptr<IController> aController)
    : LevelElement(std::move(aModel), std::move(aController)), settings_(specialElementSettings(className)) {
    // Only values that differ from the defaults are passed on, so whatever the base has set stays
    // in force for the rest.
    if (!settings_.touchAction.empty())
        setTouchAction(settings_.touchAction);
    if (settings_.isCompositePart)
        setIsCompositePart(true);
    if (settings_.isResizable)
        setIsResizable(true);
    if (settings_.releaseFrame != 0)
        setReleaseFrame(settings_.releaseFrame);
}

void SpecialLevelElement::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    // Running configure() again would take the corrections off twice: a width of 100 with
    // widthLess 30 would go to 70 and then to 40, and the picture's pivot would shift a second
    // time.
    if (configured_) {
        setWidthStart(configuredWidth_);
        setHeightStart(configuredHeight_);
        return;
    }
    configure();
    configured_ = true;
    configuredWidth_ = widthStart();
    configuredHeight_ = heightStart();
}

void SpecialLevelElement::configure() {
    const auto& s = settings_;
    if (!s.animationClassName.empty())
        setAnimationClassName(s.animationClassName);
    if (s.widthLess != 0)
        setWidthStart(widthStart() - s.widthLess);
    if (s.heightLess != 0)
        setHeightStart(heightStart() - s.heightLess);
    if (s.heightStart)
        setHeightStart(*s.heightStart);
    if (s.pivotFromCentre) {
        setPivotX(static_cast<float>(widthStart() / 2 + s.pivotFromCentre->x));
        setPivotY(static_cast<float>(heightStart() / 2 + s.pivotFromCentre->y));
    }
    // An element may have no picture; the shift is then skipped.
    if (auto picture = content(); picture && (s.picturePivotShift.x != 0 || s.picturePivotShift.y != 0)) {
        picture->setPivotX(picture->pivotX() + s.picturePivotShift.x);
        picture->setPivotY(picture->pivotY() + s.picturePivotShift.y);
    }
    if (s.playsAt31) {
        setContentFPS(31);
        setPlayContent(true);
        setPlayFromRandomFrame(true);
    }
    if (s.staysOffStage)
        setNeedRemoveIfOutOfStage(false);
    // shared_from_this() needs an element already owned by a shared_ptr, so this cannot move into
    // the constructor.
    if (!s.adapter.empty())
        setAdapter(
            AdapterRegistry::make(s.adapter, std::static_pointer_cast<LevelElement>(shared_from_this())));
}
