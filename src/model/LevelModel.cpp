/*
 * Implements the setter that also publishes the level number process-wide, and the copy, which
 * leaves that shared number alone.
 */
#include "model/LevelModel.h"

#include "model/LevelsManager.h"

void LevelModel::setCurrentLevelNum(int v) {
    currentLevelNum_ = v;
    LevelsManager::getInstance().currentLevelNum = v;
}

void LevelModel::copy(const ILevelModel* tmpl) {
    if (!tmpl)
        return;
    id_ = tmpl->id();
    currentLevelNum_ = tmpl->currentLevelNum();
    helpPage_ = tmpl->helpPage();
}
