#pragma once

#include <memory>
#include <string>

#include "tavril/VelmoraEventBus.h"

namespace platform {
class Extension;
}

// The base of the service modules that the add-ons hand out: an event source (each module announces its
// events on itself) that may look its native service up by name in the extension registry. A module
// without its service stays inert.
class VelmoraServiceModule : public VelmoraEventBus {
  public:
    // The service found by the last look-up, or null.
    const std::shared_ptr<platform::Extension>& extension() const { return extension_; }
    bool hasExtension() const { return extension_ != nullptr; }

  protected:
    // Looks the service up; on failure gives the error text that the module logs, else an empty text.
    std::string lookUp(const std::string& name);

  private:
    std::shared_ptr<platform::Extension> extension_;
};
