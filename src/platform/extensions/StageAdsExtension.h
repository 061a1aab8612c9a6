#pragma once

#include <memory>

#include "platform/extensions/Extension.h"
#include "platform/extensions/StageAdBanner.h"
#include "platform/extensions/StageFullScreenAd.h"

namespace platform {

// The stage-ad extension: banners and full-screen ads that show on the runtime's stage. The factories may
// throw when the extension cannot run here.
class StageAdsExtension : public Extension {
  public:
    // Whether the extension runs on this device.
    virtual bool isSupported() const = 0;
    virtual std::shared_ptr<StageAdBanner> createBanner() = 0;
    virtual std::shared_ptr<StageFullScreenAd> createFullScreenAd() = 0;
};

}  // namespace platform
