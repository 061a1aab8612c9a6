#include "game/depositary/GameDepositary.h"

GameDepositary::GameDepositary()
    : VelmoraGameFrameworkAbstractAtlasDepositary(
          NAME, {"dep/xml/assets_game_1.xml", "dep/xml/assets_game_2.xml"},
          {"dep/png/x2/assets_game_1.png", "dep/png/x2/assets_game_2.png"}, {}, LAYOUT_TABLE) {}
