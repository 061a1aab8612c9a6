#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The Game Center leaderboards and achievements module.
// ini() looks its native service up.
class VelmoraGameCenterModule : public VelmoraSingleton<VelmoraGameCenterModule>,
                                public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.GameCenter";

    explicit VelmoraGameCenterModule(Token);

    void ini();
};
