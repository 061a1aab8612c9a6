#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The interstitial mediation module.
// Creating it does nothing else.
class VelmoraInterstitialModule : public VelmoraSingleton<VelmoraInterstitialModule>,
                                  public VelmoraServiceModule {
  public:
    explicit VelmoraInterstitialModule(Token);
};
