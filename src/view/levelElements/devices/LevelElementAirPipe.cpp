/*
 * Fits the air pipe's body to its picture and ties bubbles, sound and sleeping bodies to its force
 * switch. Everything but the size change happens in setIncludeForce, which makes the bubbles on
 * its first call, whichever way it switches.
 */
#include "view/levelElements/devices/LevelElementAirPipe.h"

#include "platform/display/AnimationTicker.h"
#include "platform/display/MovieClip.h"
#include "platform/physics/Body.h"
#include "tavril/forms/FormEnvironment.h"
#include "utils/EffectSounds.h"
#include "utils/ScreensManager.h"

void LevelElementAirPipe::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    setHeightStart(heightStart() - 20);
    if (auto clip = content())
        clip->setPivotY(clip->pivotY() + 20);
}

void LevelElementAirPipe::setIncludeForce(bool v) {
    // Compared before the base call, which stores the new value and would hide the change.
    const bool switched = v != includeForce();
    LevelElement::setIncludeForce(v);
    // The draught does not wake what it reaches: switched on or off, the pipe wakes the bodies asleep in
    // its stream, which it now starts or stops pushing.
    if (switched)
        for (const auto& body : arrBodies())
            if (body)
                body->wake();
    // The flag is set before the clip is fetched, so a failed fetch is not repeated.
    if (!bubblesMade_) {
        bubblesMade_ = true;
        mcBubbles_ = ScreensManager::getInstance().getGameElementMCByName("AssetBubbles");
        if (mcBubbles_) {
            addChild(mcBubbles_);
            // A clip 80 wide goes to x = -80.
            mcBubbles_->setX(-mcBubbles_->width());
            mcBubbles_->setY(10);
            mcBubbles_->setLoop(true);
            if (auto* juggler = FormEnvironment::juggler())
                juggler->add(mcBubbles_);
            mcBubbles_->play();
        }
        // This must come before the loop below, or it would silence the sound just started.
        EffectSounds::stop("pipe");
    }
    if (mcBubbles_)
        mcBubbles_->setVisible(v);
    // isSound_ is not reset here, so switching off and on again starts no second loop.
    if (v && !isSound_) {
        EffectSounds::loop("AssetSound13", "pipe");
        isSound_ = true;
    }
}
