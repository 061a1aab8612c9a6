#pragma once

#include <string>

#include "platform/base/Signal.h"

namespace platform {

class NativeStage;

// A banner of the stage-ad extension: it shows while it has a stage and vanishes without one.
class StageAdBanner {
  public:
    virtual ~StageAdBanner() = default;
    // "top" or "bottom".
    virtual void setAlignment(const std::string& alignment) = 0;
    // The stage to show on; null takes the banner off.
    virtual void setStage(NativeStage* stage) = 0;

    Signal<> actionStarted;
    Signal<> actionComplete;
};

}  // namespace platform
