#pragma once

#include <string>

#include "platform/base/Signal.h"
#include "platform/extensions/Extension.h"

namespace platform {

// The Unity Ads video network on the device.
//
// Calls may throw when the service cannot answer. A shown video ends with exactly one report, on the main
// thread: videoCompleted when it was watched to the end, videoClosed when it was closed early, skipped or
// failed to play.
class UnityAdsExtension : public Extension {
  public:
    // Whether the service runs on this device.
    virtual bool isSupported() const = 0;
    virtual void setGameId(const std::string& gameId) = 0;
    // Whether a video is ready to show.
    virtual bool isReady() const = 0;
    virtual void show() = 0;

    Signal<> videoCompleted;
    Signal<> videoClosed;
};

}  // namespace platform
