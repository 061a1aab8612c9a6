/*
 * Handles an extra clip from creation to disposal, keeping its place on the display and on a
 * juggler in step. Attaching leaves it hidden and stopped, light switches it, and detach undoes
 * both registrations.
 */
#include "view/levelElements/special/ExtraClip.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "tavril/forms/FormEnvironment.h"
#include "utils/ScreensManager.h"

namespace display = platform::display;

std::shared_ptr<display::MovieClip> ExtraClip::attach(display::Sprite& parent, const std::string& className,
                                                      float x, float y, float rotation) {
    auto clip = ScreensManager::getInstance().getGameElementMCByName(className);
    if (!clip)
        return nullptr;
    clip->setPosition(x, y);
    clip->setRotation(rotation);
    parent.addChild(clip);
    // A parent not yet on a stage has no juggler to offer, so the environment's is used, if there
    // is one.
    display::AnimationTicker* juggler = nullptr;
    if (auto* stage = parent.stage())
        juggler = &stage->juggler();
    else
        juggler = FormEnvironment::juggler();
    if (juggler)
        juggler->add(clip);
    clip->stop();
    clip->setVisible(false);
    return clip;
}

void ExtraClip::light(display::MovieClip* clip, bool on) {
    if (!clip)
        return;
    clip->setVisible(on);
    if (on)
        clip->play();
    else
        clip->stop();
}

void ExtraClip::detach(std::shared_ptr<display::MovieClip>& clip) {
    if (!clip)
        return;
    // The stage is asked for before the clip leaves its parent, since a removed clip can no longer
    // reach it.
    if (auto* stage = clip->stage())
        stage->juggler().remove(clip.get());
    else if (auto* juggler = FormEnvironment::juggler())
        juggler->remove(clip.get());
    clip->removeFromParent(true);
    clip.reset();
}
