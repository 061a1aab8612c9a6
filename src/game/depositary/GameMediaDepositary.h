#pragma once

#include "tavril/depositary/VelmoraGameFrameworkAbstractMediaDepositary.h"

// The game's sounds and music: the sound folder "dep/snd" with its manifest "dep/snd/media.json".
class GameMediaDepositary : public VelmoraGameFrameworkAbstractMediaDepositary {
  public:
    static constexpr const char* NAME = "depositary_media";
    static constexpr const char* MANIFEST = "dep/snd/media.json";
    GameMediaDepositary();
};
