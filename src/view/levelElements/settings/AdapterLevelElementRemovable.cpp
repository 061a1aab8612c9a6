/*
 * Splits a removal between two moments: a trigger only sets a mark, and the next tick does the
 * work, so the element is destroyed in the tick and not inside the triggering call. Afterwards the
 * adapter holds no element, and later ticks find nothing to remove.
 */
#include "view/levelElements/settings/AdapterLevelElementRemovable.h"

#include "controller/ApplicationFacade.h"
#include "model/NotificationBodies.h"
#include "utils/EffectSounds.h"
#include "view/IViewObject.h"
#include "view/levelElements/LevelElement.h"

AdapterLevelElementRemovable::AdapterLevelElementRemovable(const std::shared_ptr<LevelElement>& levelElement)
    : AdapterLevelElement(levelElement) {
    if (levelElement)
        setPCorrect({levelElement->x(), levelElement->y()});
}

void AdapterLevelElementRemovable::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    if (!marked_ || isDestroyed())  // not touched, or cleared with the level
        return;
    auto element = levelElement();
    if (!element)
        return;
    const auto offset = pCorrect();
    AnimationRequest clip;
    clip.levelElement = element;
    clip.pCoords = platform::display::Point{element->x() + offset.x, element->y() + offset.y};
    appFacade.sendNotification("create_animation", clip);
    appFacade.sendNotification("after_removed_element", std::shared_ptr<IViewObject>(element));
    if (!element->soundRemoveId().empty())
        EffectSounds::play(element->soundRemoveId());
    // Comes after the other uses of the element; the local pointer keeps the object alive until
    // this method returns.
    element->destroy(true);
    setLevelElement(nullptr);
    marked_ = false;
}
