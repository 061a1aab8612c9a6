/*
 * Reacts to a removed element: if it is a bonus, the star count shared through LevelsManager goes
 * up by one and the host is told the new number. The count rises even when the play field or its
 * host has gone.
 */
#include "controller/commands/AfterRemovedElementCommand.h"

#include "controller/IGameLevelHost.h"
#include "model/LevelsManager.h"
#include "view/AbstractGameObject.h"
#include "view/GameArea.h"
#include "view/IViewObject.h"

namespace {
// Accepts the exact own class name, or a game class name that ends in it. The size test comes
// first because the unsigned subtraction would wrap for a shorter name.
bool isBonus(const AbstractGameObject& object) {
    const std::string name = object.gameClassName();
    const std::string bonus = "LevelElementBonus";
    return object.ownClassName() == bonus ||
           (name.size() >= bonus.size() &&
            name.compare(name.size() - bonus.size(), bonus.size(), bonus) == 0);
}
}  // namespace

void AfterRemovedElementCommand::execute(const INotification& notification) {
    const auto* element = notification.getBody().as<std::shared_ptr<IViewObject>>();
    if (!element || !*element)
        return;
    auto* object = dynamic_cast<AbstractGameObject*>(element->get());
    if (!object || !isBonus(*object))
        return;
    auto& levels = LevelsManager::getInstance();
    // A level holds three stars; a fourth bonus does not make more.
    if (levels.currentStars >= 3)
        return;
    ++levels.currentStars;
    if (auto field = gameArea()) {
        if (auto host = field->host())
            host->setStars(static_cast<unsigned>(levels.currentStars));
    }
}
