#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The rate-prompt module.
// ini() looks its native service up.
class VelmoraRateBoxModule2 : public VelmoraSingleton<VelmoraRateBoxModule2>, public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.RateBox";

    explicit VelmoraRateBoxModule2(Token);

    void ini();
};
