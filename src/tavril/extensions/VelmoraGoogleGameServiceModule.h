#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The Android game-service module. Creating it runs init().
// init() looks its native service up.
class VelmoraGoogleGameServiceModule : public VelmoraSingleton<VelmoraGoogleGameServiceModule>,
                                       public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.GoogleGameService";

    explicit VelmoraGoogleGameServiceModule(Token);

    void init();
};
