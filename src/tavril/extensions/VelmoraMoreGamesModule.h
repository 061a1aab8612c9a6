#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The more-games list module.
// Creating it does nothing else.
class VelmoraMoreGamesModule : public VelmoraSingleton<VelmoraMoreGamesModule>, public VelmoraServiceModule {
  public:
    explicit VelmoraMoreGamesModule(Token);
};
