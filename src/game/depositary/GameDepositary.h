#pragma once

#include "tavril/depositary/VelmoraGameFrameworkAbstractAtlasDepositary.h"

// The game atlas (the level elements' pictures, two pages) and the level layout table
// "data/layouts/levels.json" ("AssetHouse_<h>_Level_<l>" and the composite templates).
class GameDepositary : public VelmoraGameFrameworkAbstractAtlasDepositary {
  public:
    static constexpr const char* NAME = "depositary_game";
    static constexpr const char* LAYOUT_TABLE = "data/layouts/levels.json";
    GameDepositary();
};
