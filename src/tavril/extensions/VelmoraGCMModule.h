#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The push-registration module.
// Creating it does nothing else.
class VelmoraGCMModule : public VelmoraSingleton<VelmoraGCMModule>, public VelmoraServiceModule {
  public:
    explicit VelmoraGCMModule(Token);
};
