#include "controller/commands/CreatePhysicsLevelElement.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "model/ILevelElementModel.h"
#include "model/NotificationBodies.h"
#include "platform/display/MovieClip.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/ElementModelSource.h"
#include "utils/Imports.h"
#include "utils/ScreensManager.h"
#include "view/AbstractGameObject.h"
#include "view/GameArea.h"
#include "view/ILevelElement.h"
#include "view/IViewObject.h"

void CreatePhysicsLevelElement::execute(const INotification& notification) {
    auto field = gameArea();
    const auto* request = notification.getBody().as<PhysicsElementRequest>();
    if (!field || !request)
        return;
    const bool included = request->included.value_or(false);
    const double rotation = request->rotation.value_or(0);
    const bool rotated = std::isfinite(rotation) && rotation != 0;

    auto model = ElementModelSource::getNewGameElementModelById(request->leClass);
    auto factory = Imports::getClassByName(std::string(Imports::LEVEL_ELEMENTS) + request->leClass);
    if (!factory) {
        VelmoraGameFramework::instance().log(
            {"Error. CreatePhysicsLevelElement: no class '" + request->leClass + "'"});
        return;
    }
    auto element = factory(model, nullptr);
    if (!element)
        return;
    auto* levelElement = dynamic_cast<ILevelElement*>(element.get());
    if (auto clip = ScreensManager::getInstance().getGameElementMCByName(request->leClass);
        clip && levelElement) {
        levelElement->setWidthStart(clip->width());
        levelElement->setHeightStart(clip->height());
    }
    if (auto* object = dynamic_cast<AbstractGameObject*>(element.get()))
        object->setNeedGetContent(true);
    if (levelElement)
        levelElement->setIncludeForce(included);
    if (model) {
        if (rotated)
            model->setRotationCreated(rotation);
        auto& d = element->display();
        model->setPosition(request->pCoords.value_or(platform::display::Point{d.x(), d.y()}));
    }
    field->addObjectToWorld(element);
    if (request->leBy) {
        if (auto* sender = dynamic_cast<AbstractGameObject*>(request->leBy.get()))
            sender->params()["lastCreatedEl"] = std::weak_ptr<IViewObject>(element);
    }
}
