#pragma once

#include "platform/extensions/Extension.h"

namespace platform {

// The device's vibration service.
class VibrationExtension : public Extension {
  public:
    // Whether the device can vibrate. May throw when the service cannot answer.
    virtual bool isSupported() const = 0;
    virtual void vibrate(int milliseconds) = 0;
};

}  // namespace platform
