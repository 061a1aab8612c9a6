#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The publisher web API client.
// Creating it does nothing else.
class VelmoraApiConnector : public VelmoraSingleton<VelmoraApiConnector>, public VelmoraServiceModule {
  public:
    explicit VelmoraApiConnector(Token);
};
