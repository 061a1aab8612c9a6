#pragma once

#include <memory>

#include "platform/extensions/Extension.h"
#include "platform/extensions/ShareSheet.h"

namespace platform {

// The device's native share sheets. isSupported() may throw when the service cannot answer.
class ShareSheetExtension : public Extension {
  public:
    enum class Service { Facebook, Twitter, SinaWeibo };

    virtual bool isSupported() const = 0;
    virtual std::shared_ptr<ShareSheet> createSheet(Service service) = 0;
};

}  // namespace platform
