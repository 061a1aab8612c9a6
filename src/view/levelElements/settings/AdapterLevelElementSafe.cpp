/*
 * Decides whether a blast opens the safe. Each activation takes the distance left on the element,
 * clears it and compares it with the one in the record; a close enough blast switches the picture
 * and marks the element, and the first such time also shows a clip and plays a sound.
 */
#include "view/levelElements/settings/AdapterLevelElementSafe.h"

#include <cmath>
#include <limits>

#include "controller/ApplicationFacade.h"
#include "model/ILevelElementModel.h"
#include "model/NotificationBodies.h"
#include "platform/display/MovieClip.h"
#include "utils/EffectSounds.h"
#include "view/levelElements/LevelElement.h"

namespace {
constexpr double kNoBlast = std::numeric_limits<double>::quiet_NaN();
}

AdapterLevelElementSafe::AdapterLevelElementSafe(const std::shared_ptr<LevelElement>& levelElement)
    : AdapterLevelElement(levelElement) {
    if (levelElement)
        levelElement->setExpDistCurrent(kNoBlast);
}

void AdapterLevelElementSafe::activateElement() {
    auto element = levelElement();
    if (!element)
        return;
    const double d = element->expDistCurrent();
    element->setExpDistCurrent(kNoBlast);
    const auto& record = levelElementModel();
    const double D = record ? record->expDist() : kNoBlast;
    auto clip = element->content();
    // Written as a negation so that NaN on either side also stops here: with a record of 100, a
    // distance of 80 opens the safe and 120 does not. A picture of one frame has no frame 1 to
    // show.
    if (!(d <= D) || !clip || clip->numFrames() <= 1)
        return;
    element->setFrame(1);
    element->params()["isSafeBlown"] = 1;
    element->useAdditionalElements();
    if (isSound_)
        return;
    isSound_ = true;
    AnimationRequest request;
    request.levelElement = element;
    request.pCoords = platform::display::Point{static_cast<float>(element->width() / 2 + CLIP_OFFSET_X),
                                               static_cast<float>(element->height() / 2 + CLIP_OFFSET_Y)};
    request.isOwnContainer = true;
    request.removeOnEndFrame = false;
    appFacade.sendNotification("create_animation", request);
    EffectSounds::play("AssetSound09");
}
