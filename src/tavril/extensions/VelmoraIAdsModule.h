#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The iAd banner and interstitial module (the add-ons' `iadsadobe`). It announces
// "iads_intersitials_begin" and "iads_intersitials_finished", which the framework's sound hears.
// Creating it does nothing else.
class VelmoraIAdsModule : public VelmoraSingleton<VelmoraIAdsModule>, public VelmoraServiceModule {
  public:
    explicit VelmoraIAdsModule(Token);
};
