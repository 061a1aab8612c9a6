#pragma once

#include <memory>

#include "platform/extensions/Extension.h"
#include "platform/extensions/IAdService.h"

namespace platform {

// The iAd extension's main class: it makes the extension's single ad object.
class IAdExtension : public Extension {
  public:
    // May throw when the extension cannot run here.
    virtual std::shared_ptr<IAdService> createService() = 0;
};

}  // namespace platform
