/*
 * Burns an explosive's fuse down tick by tick, then trades the element for its blast. The two
 * stages fall on different ticks and are linked by the element's body count: createExplosion adds
 * the sensor, and removeExplodedElement acts on exactly two bodies. That test runs before the
 * check of activated, because the tick that places the sensor also clears activated.
 */
#include "view/levelElements/settings/AdapterLevelElementBomb.h"

#include "controller/ApplicationFacade.h"
#include "model/NotificationBodies.h"
#include "model/PhysicsWorldModel.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"

bool removeExplodedElement(const std::shared_ptr<LevelElement>& element) {
    if (!element || element->arrBodies().size() != 2)
        return false;
    // Taken while the element still stands: the clip goes where it was.
    ExplosionRequest request = ExplosionRequest::of("LevelExplosionBomb", element);
    element->destroy(true);
    ApplicationFacade::getInstance().sendNotification("create_explosion", request);
    return true;
}

AdapterLevelElementBomb::AdapterLevelElementBomb(const std::shared_ptr<LevelElement>& levelElement)
    : AdapterLevelElement(levelElement) {}

void AdapterLevelElementBomb::activateElement() {
    if (activated())
        return;
    if (auto element = levelElement())
        element->useAdditionalElements();
    setActivated(true);
    EffectSounds::play("AssetSound555");
}

void AdapterLevelElementBomb::explosionReaction() {
    setActivated(true);
    prepDelay_ = CHAIN_FUSE;
}

void AdapterLevelElementBomb::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    if (isDestroyed())  // cleared with the level
        return;
    if (removeExplodedElement(levelElement())) {
        setLevelElement(nullptr);
        return;
    }
    if (!activated())
        return;
    auto element = levelElement();
    if (!element)
        return;
    element->setExplActiveted(true);
    if (prepDelay_ <= 0) {
        auto world = phWorldModel();
        // Without a world the bomb stays activated and tries again on the next step.
        if (!world)
            return;
        world->createExplosion(element, BLAST_RADIUS);
        element->setHasExploded(true);
        setActivated(false);
    } else {
        // With steps of 0.04 a chain fuse of 0.1 goes to 0.06, 0.02 and -0.02, and the fourth step
        // places the sensor.
        prepDelay_ -= step;
    }
}
