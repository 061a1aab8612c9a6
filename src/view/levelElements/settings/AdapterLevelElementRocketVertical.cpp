/*
 * Kicks the rocket on a touch and lets later ticks put its flames out and hold it to its line. The
 * touch stores the body, its x and the flame time; until then tickTimer has no body to hold.
 */
#include "view/levelElements/settings/AdapterLevelElementRocketVertical.h"

#include "model/GameEvents.h"
#include "model/PhysicsEventBodies.h"
#include "model/PhysicsWorldModel.h"
#include "platform/physics/Body.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"

void AdapterLevelElementRocketVertical::activateElement() {
    auto rocket = levelElement();
    if (!rocket)
        return;
    if (!rocket->arrBodies().empty()) {
        body_ = rocket->arrBodies().front();
        startX_ = body_->position().x;
        body_->setRotationLocked(true);
        if (auto model = phWorldModel())
            model->dispatch(GameEvents::APPLY_IMPULSE, ImpulseRequest{body_, {0, -KICK}});
        rocket->useAdditionalElements(true);
        delay_ = FIRE_TIME;
    }
    rocket->setPlayContent(true);
    EffectSounds::play("AssetSound07");
}

void AdapterLevelElementRocketVertical::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    auto rocket = levelElement();
    if (isDestroyed() || !rocket)
        return;
    // NaN fails this test and stays NaN when lowered, so nothing is switched off before the first
    // touch. Once below 0 the value stays there, and the flames are put out again on each tick
    // until the next kick.
    if (delay_ < 0) {
        rocket->useAdditionalElements(false);
        rocket->setFrame(0);
        rocket->setPlayContent(false);
    } else {
        delay_ -= step;
    }
    // The rail's hold, every tick the rocket is off its line: it leaves a landed rocket to fall asleep.
    if (body_ && body_->position().x != startX_)
        body_->setVelocityWithoutWaking({0, body_->velocity().y});
}
