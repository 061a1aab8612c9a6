#include "controller/commands/CreateExplosionCommand.h"

#include <nlohmann/json.hpp>

#include "model/NotificationBodies.h"
#include "platform/display/DisplayObject.h"
#include "tavril/VelmoraGameFramework.h"
#include "utils/EffectSounds.h"
#include "utils/Imports.h"
#include "view/GameArea.h"
#include "view/ILevelElement.h"
#include "view/IViewObject.h"

void CreateExplosionCommand::execute(const INotification& notification) {
    auto field = gameArea();
    const auto* request = notification.getBody().as<ExplosionRequest>();
    if (!field || !request)
        return;
    auto factory = Imports::getClassByName(std::string(Imports::EXPLOSIONS) + request->exId);
    if (!factory) {
        VelmoraGameFramework::instance().log(
            {"Error. CreateExplosionCommand: no class '" + request->exId + "'"});
        return;
    }
    auto blast = factory(nullptr, nullptr);
    if (!blast)
        return;
    blast->create(true, field.get());

    const ElementSnapshot& element = request->snapshot;
    auto& d = blast->display();
    const auto* blastElement = dynamic_cast<ILevelElement*>(blast.get());
    const double blastW = blastElement ? blastElement->widthMax() : d.width();
    const double blastH = blastElement ? blastElement->heightMax() : d.height();
    d.setPivot(static_cast<float>(blastW / 2 - element.widthMax / 2 + 6),
               static_cast<float>(blastH / 2 - element.heightMax / 2 + 4));
    const platform::display::Point at = request->p.value_or(platform::display::Point{element.x, element.y});
    d.setPosition(at.x, at.y);
    if (element.correctPos) {
        d.setX(d.x() - element.width / 2);
        d.setY(d.y() - element.height / 2);
    } else {
        d.setRotation(element.rotation);
    }
    if (request->needJolting.value_or(true))
        field->setJolting();
    EffectSounds::play("AssetSound01");
}
