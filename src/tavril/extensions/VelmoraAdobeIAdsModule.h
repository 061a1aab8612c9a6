#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The stage banner and full-screen ad module (the add-ons' `iads`).
// Creating it does nothing else.
class VelmoraAdobeIAdsModule : public VelmoraSingleton<VelmoraAdobeIAdsModule>, public VelmoraServiceModule {
  public:
    explicit VelmoraAdobeIAdsModule(Token);
};
