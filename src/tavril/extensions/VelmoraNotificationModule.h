#pragma once

#include "tavril/VelmoraSingleton.h"
#include "tavril/extensions/VelmoraServiceModule.h"

// The local-notification module.
// It looks its native service up when it is created.
class VelmoraNotificationModule : public VelmoraSingleton<VelmoraNotificationModule>,
                                  public VelmoraServiceModule {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Notification";

    explicit VelmoraNotificationModule(Token);
};
