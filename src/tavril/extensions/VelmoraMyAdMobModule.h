#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The AdMob module.
// Creating it does nothing else.
class VelmoraMyAdMobModule : public VelmoraSingleton<VelmoraMyAdMobModule>, public VelmoraServiceModule {
  public:
    explicit VelmoraMyAdMobModule(Token);
};
