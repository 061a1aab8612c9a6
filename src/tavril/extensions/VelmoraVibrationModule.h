#pragma once

#include <memory>

#include "tavril/VelmoraEventBus.h"
#include "tavril/VelmoraSingleton.h"

namespace platform {
class VibrationExtension;
}

// Makes the device vibrate through the platform's vibration service, looked up by name when the module
// is created. Without that service (the desktop build packages none) it does nothing and says nothing.
class VelmoraVibrationModule : public VelmoraSingleton<VelmoraVibrationModule>, public VelmoraEventBus {
  public:
    static constexpr const char* EXTENSION = "com.velmora.extensions.Vibration";

    explicit VelmoraVibrationModule(Token);

    // True only when the service exists and says it can vibrate; false when asking fails.
    bool isSupport() const;
    // Vibrates for that long when supported; otherwise nothing.
    void vibtate(int milliseconds = 500);

  private:
    std::shared_ptr<platform::VibrationExtension> service_;
};
