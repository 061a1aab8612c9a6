/*
 * Manages the life of an extra clip in three steps: attach creates it hidden, show switches it on
 * and off, and detach disposes it. No state is kept here; the caller holds the handle.
 */
#include "view/levelElements/rockets/AttachedClip.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "utils/ScreensManager.h"

namespace display = platform::display;

std::shared_ptr<display::MovieClip> AttachedClip::attach(const std::string& name, display::Sprite& holder,
                                                         float x, float y, float rotation) {
    auto clip = ScreensManager::getInstance().getGameElementMCByName(name);
    if (!clip)
        return nullptr;
    clip->setPosition(x, y);
    clip->setRotation(rotation);
    holder.addChild(clip);
    // A holder that is not on a stage has no juggler to offer, so the clip is then left
    // unregistered.
    if (auto* stage = holder.stage())
        stage->juggler().add(clip);
    clip->stop();
    clip->setVisible(false);
    return clip;
}

void AttachedClip::show(const std::shared_ptr<display::MovieClip>& clip, bool on) {
    if (!clip)
        return;
    clip->setVisible(on);
    if (on)
        clip->play();
    else
        clip->stop();
}

void AttachedClip::detach(std::shared_ptr<display::MovieClip>& clip) {
    if (!clip)
        return;
    // Must precede removeFromParent, since the juggler is found through the clip's stage. Clearing
    // the handle afterwards makes a second detach do nothing.
    if (auto* stage = clip->stage())
        stage->juggler().remove(clip.get());
    clip->removeFromParent(true);
    clip.reset();
}
