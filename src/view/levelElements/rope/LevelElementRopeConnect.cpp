/*
 * Shows a looping picture at a rope's end: the constructor leaves it hidden and untouchable,
 * createContent() supplies the picture, and placeAt() moves it into view.
 */
#include "view/levelElements/rope/LevelElementRopeConnect.h"

#include "model/LevelElementModel.h"
#include "platform/display/MovieClip.h"
#include "utils/ScreensManager.h"

LevelElementRopeConnect::LevelElementRopeConnect() : LevelElement(std::make_shared<LevelElementModel>()) {
    setIsPhysicsObject(false);
    setContentFPS(CONTENT_FPS);
    setPlayContent(true);
    setTouchable(false);
    setVisible(false);
}

void LevelElementRopeConnect::create(bool addToStage, platform::display::Sprite* ownContainer) {
    LevelElement::create(addToStage, ownContainer);
    // With the pivot at half the clip's size, the point given to placeAt() is the picture's
    // centre.
    if (auto clip = content())
        setPivot(clip->width() / 2, clip->height() / 2);
}

void LevelElementRopeConnect::createContent() {
    // A picture that is already set is kept.
    if (!gameContent())
        if (auto clip = ScreensManager::getInstance().getGameElementMCByName(PICTURE))
            setGameContent(std::move(clip));
    LevelElement::createContent();
}

void LevelElementRopeConnect::placeAt(float x, float y) {
    setPosition(x, y);
    setVisible(true);
}
