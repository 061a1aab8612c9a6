#pragma once

namespace platform {

// A native device service (game services, ads, rating prompt, share sheets, vibration...). Each kind of
// service has its own interface derived from this one; the service modules find them by name in the
// ExtensionRegistry. On the desktop build the registry holds none, so every module takes its "missing
// service" road; tests put fakes in.
class Extension {
  public:
    virtual ~Extension() = default;
};

}  // namespace platform
