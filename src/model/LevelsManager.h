#pragma once

#include <string>

#include "tavril/VelmoraSingleton.h"

// The current house, level number and star count of the gameplay, for the process.
class LevelsManager : public VelmoraSingleton<LevelsManager> {
  public:
    explicit LevelsManager(Token) {}
    static LevelsManager& getInstance() { return instance(); }

    int currentLevelNum = 1;
    int currentHouseId = 0;
    int currentStars = 0;

    void setCurrentHouseAndLevel(int houseId, int lvlId) {
        currentHouseId = houseId;
        currentLevelNum = lvlId;
    }
    // "House_<house>_Level_<level>".
    std::string getFullLevelName() const {
        return "House_" + std::to_string(currentHouseId) + "_Level_" + std::to_string(currentLevelNum);
    }
};
