/*
 * Creates an animation clip for an element and places it over that element. The class name comes
 * from the request or else from the element, and a factory found by that name makes the clip. It
 * is then created inside its container, measured, and given pivot, position, scale and rotation in
 * turn. A missing play field, element, name, class or clip ends the command early.
 */
#include "controller/commands/CreateAnimationCommand.h"

#include <nlohmann/json.hpp>

#include "model/NotificationBodies.h"
#include "platform/display/DisplayObject.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/Imports.h"
#include "view/AbstractGameObject.h"
#include "view/GameArea.h"
#include "view/ILevelElement.h"
#include "view/IViewObject.h"

void CreateAnimationCommand::execute(const INotification& notification) {
    auto field = gameArea();
    const auto* request = notification.getBody().as<AnimationRequest>();
    if (!field || !request || !request->levelElement)
        return;
    IViewObject& element = *request->levelElement;
    auto* elementObject = dynamic_cast<AbstractGameObject*>(&element);
    // An empty name in the request counts as absent, so the element's own animation name is used
    // in both cases.
    std::string name = request->animationClassName.value_or("");
    if (name.empty() && elementObject)
        name = elementObject->animationClassName();
    if (name.empty())
        return;
    auto factory = Imports::getClassByName(std::string(Imports::ANIMATIONS) + name);
    if (!factory) {
        VelmoraGameFramework::instance().log({"Error. CreateAnimationCommand: no class '" + name + "'"});
        return;
    }
    auto clip = factory(nullptr, nullptr);
    if (!clip)
        return;
    const ElementSnapshot at = ElementSnapshot::of(element);
    const bool own = request->isOwnContainer.value_or(false) && elementObject;
    platform::display::Sprite* container = field.get();
    if (own)  // an element not created yet has no inner container: the element itself holds the clip
        container = elementObject->container() ? elementObject->container().get() : elementObject;
    clip->create(true, container);

    auto* clipElement = dynamic_cast<ILevelElement*>(clip.get());
    if (request->removeOnEndFrame.value_or(false) && clipElement)
        clipElement->setRemoveOnEndContentFrame(true);
    auto& d = clip->display();
    // Measured after create and before the request's scales are applied. A level element reports
    // its maximum size, another clip its display size.
    const double clipW = clipElement ? clipElement->widthMax() : d.width();
    const double clipH = clipElement ? clipElement->heightMax() : d.height();
    // For a clip 100 wide on an element 60 wide, the pivot x is 50 - 30 + 6 = 26; with heights 80
    // and 40 the pivot y is 40 - 20 + 4 = 24.
    d.setPivot(static_cast<float>(clipW / 2 - at.widthMax / 2 + 6),
               static_cast<float>(clipH / 2 - at.heightMax / 2 + 4));
    const platform::display::Point p = request->pCoords.value_or(platform::display::Point{at.x, at.y});
    d.setPosition(p.x, p.y);
    // An absent or zero scale leaves the clip's own scale as it is; a zero would make it vanish.
    if (request->scaleX && *request->scaleX != 0)
        d.setScaleX(static_cast<float>(*request->scaleX));
    if (request->scaleY && *request->scaleY != 0)
        d.setScaleY(static_cast<float>(*request->scaleY));
    // With correctPos the clip moves back by half the element's size, so x 100 and width 40 give
    // 80, and no rotation is copied. Otherwise only a clip on the play field copies the rotation,
    // as one inside the element turns with it.
    if (at.correctPos) {
        d.setX(d.x() - at.width / 2);
        d.setY(d.y() - at.height / 2);
    } else if (!own) {
        d.setRotation(at.rotation);
    }
}
