/*
 * Swaps the spring's picture for a bounce clip and back again. Activation hides the picture and
 * requests the clip, and isAnimationPlaying_ then blocks further activations until a tick finds
 * the clip gone and restores the picture.
 */
#include "view/levelElements/settings/AdapterLevelElementSpring.h"

#include "controller/ApplicationFacade.h"
#include "model/NotificationBodies.h"
#include "platform/display/MovieClip.h"
#include "view/levelElements/LevelElement.h"

void AdapterLevelElementSpring::activateElement() {
    auto spring = levelElement();
    if (!spring || isAnimationPlaying_)
        return;
    isAnimationPlaying_ = true;
    if (auto clip = spring->content())
        clip->setVisible(false);
    AnimationRequest bounce;
    bounce.levelElement = spring;
    bounce.pCoords = platform::display::Point{5, -10};
    bounce.isOwnContainer = true;
    appFacade.sendNotification("create_animation", bounce);
}

void AdapterLevelElementSpring::tickTimer(double) {
    auto spring = levelElement();
    if (!spring)
        return;
    auto clip = spring->content();
    const auto& inner = spring->container();
    // A missing inner container counts as empty, so the picture cannot stay hidden for lack of
    // one.
    if (clip && !clip->visible() && (!inner || inner->numChildren() == 0)) {
        clip->setVisible(true);
        isAnimationPlaying_ = false;
    }
}
