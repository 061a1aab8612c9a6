#pragma once

#include "tavril/depositary/VelmoraGameFrameworkAbstractFontDepositary.h"

// The game's display font: every family name the screens' data uses ("Rumpelstiltskin Regular", and
// MAIN_FONT) is drawn with the bold DejaVu face.
class GameFontDepositary : public VelmoraGameFrameworkAbstractFontDepositary {
  public:
    static constexpr const char* MAIN_FONT = "Alabama";
    static constexpr const char* DISPLAY_FAMILY = "Rumpelstiltskin Regular";
    static constexpr const char* DISPLAY_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    GameFontDepositary();
};
