#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The Unity video-ad module; without its service it stays inert and says nothing.
// It looks its native service up when it is created.
class VelmoraUnity3dAdsModule : public VelmoraSingleton<VelmoraUnity3dAdsModule>,
                                public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Unity3dAds";

    explicit VelmoraUnity3dAdsModule(Token);
};
