/*
 * Turns a level switch request into an event dispatched on the model.
 */
#include "model/GameAreaModel.h"

#include "model/GameEvents.h"

void GameAreaModel::changeLevel(int delta) {
    GameEvents event(GameEvents::CHANGE_LEVEL, delta);
    dispatchEvent(event);
}
