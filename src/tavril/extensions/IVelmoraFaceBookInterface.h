#pragma once

#include "tavril/extensions/VelmoraServiceModule.h"

// The social-network connector as the add-ons hand it out (`facebook`): the device connector on the phone
// and tablet build, the web connector in a web page.
class IVelmoraFaceBookInterface : public VelmoraServiceModule {
  public:
    ~IVelmoraFaceBookInterface() override = default;
};
