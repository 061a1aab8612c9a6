#include "view/levelElements/animations/LevelElementAnimation.h"

#include "platform/display/MovieClip.h"
#include "utils/ScreensManager.h"
#include "view/GlobalTimer.h"

LevelElementAnimation::LevelElementAnimation() : LevelElement(nullptr, nullptr) {
    setIsPhysicsObject(false);
    setRemoveOnEndContentFrame(true);
}

void LevelElementAnimation::holdOnLastFrame() {
    setRemoveOnEndContentFrame(false);
    setStopOnEndContentFrame(true);
}

void LevelElementAnimation::createContent() {
    if (classId_.empty())
        return;
    if (!content()) {
        auto clip = ScreensManager::getInstance().getGameElementMCByName(classId_);
        if (!clip)
            return;
        setContent(std::move(clip));
    }
    // Shows the clip stopped on its first frame at the stage rate; the per-tick update steps it.
    LevelElement::createContent();
    setContentFPS(GlobalTimer::nativeFrameRate());
    setPlayContent(true);
    setTouchable(false);
}
