/*
 * Waits for a mine's arming run to finish, then counts down to its blast. Both a foreign blast and
 * the end of the run go through explosionReaction, which only sets needExplode_; the tick does the
 * rest. The flag is not cleared, because the removal test at the top of the next tick takes the
 * mine away before a second sensor is placed.
 */
#include "view/levelElements/settings/AdapterLevelElementMine.h"

#include "model/PhysicsWorldModel.h"
#include "platform/display/MovieClip.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"
#include "view/levelElements/settings/AdapterLevelElementBomb.h"

AdapterLevelElementMine::AdapterLevelElementMine(const std::shared_ptr<LevelElement>& levelElement)
    : AdapterLevelElement(levelElement) {}

void AdapterLevelElementMine::activateElement() {
    if (activated())
        return;
    prepDelay_ = ARMING_DELAY;
    if (auto element = levelElement())
        element->useAdditionalElements();
    setActivated(true);
    EffectSounds::play("AssetSound11");
}

void AdapterLevelElementMine::explosionReaction() {
    needExplode_ = true;
}

void AdapterLevelElementMine::tickTimer(double step) {
    AdapterLevelElement::tickTimer(step);
    if (isDestroyed())  // cleared with the level
        return;
    if (removeExplodedElement(levelElement())) {
        setLevelElement(nullptr);
        return;
    }
    auto element = levelElement();
    if (!element)
        return;
    if (needExplode_) {
        if (prepDelay_ <= 0) {
            // The next step finds the sensor and removes the mine.
            if (auto world = phWorldModel())
                world->createExplosion(element, AdapterLevelElementBomb::BLAST_RADIUS);
        } else if (prepDelay_ > 0) {  // an unarmed mine (NaN) waits
            // With steps of 0.2 the delay goes 0.5, 0.3, 0.1, -0.1, and the fourth step places the
            // sensor.
            prepDelay_ -= step;
        }
    } else if (activated()) {
        auto clip = element->content();
        // With frameEnd() at 30 the run counts as over when the clip shows frame 29.
        if (clip && clip->currentFrame() == element->frameEnd() - 1)
            explosionReaction();
    }
}
