#pragma once

#include "platform/base/Signal.h"

namespace platform {

class NativeStage;

// A full-screen ad of the stage-ad extension, shown once it has added itself to the stage.
class StageFullScreenAd {
  public:
    virtual ~StageFullScreenAd() = default;
    virtual void addToStage(NativeStage* stage) = 0;
    virtual void removeFromStage() = 0;

    Signal<> actionStarted;
    Signal<> actionComplete;
    Signal<> failedToLoad;
    Signal<> unloaded;
};

}  // namespace platform
