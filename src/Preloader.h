#pragma once

#include <functional>
#include <memory>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/FrameInfo.h"

namespace platform {
class NativeStage;
}
class TolvaniApi;
class Trufflebash;

// The entry class: the object the application starts first. It turns the "system" log category on and
// waits until the game may start, then makes the main class "Trufflebash" by name - once.
// - On phones and tablets (the desktop build too) it takes the load road: from the first runtime frame on
//   it tests whether the program is completely loaded, and starts at the first frame where it is.
// - Otherwise (the web build) it looks the portal interface up by its class name, hands it the stage, the
//   short name "trufflebash" and its start step, keeps the portal's social-network flag and waits for the
//   portal's call. Without a portal, or when one of those calls fails, it takes the load road.
class Preloader {
  public:
    // The portal classes by qualified name (the web build's page provides one; tests register stand-ins).
    static platform::ClassRegistry<TolvaniApi>& portalClasses();
    // The main classes by name; "Trufflebash" is registered from the start.
    static platform::ClassRegistry<Trufflebash, platform::NativeStage&>& mainClasses();

    // The portal found by the web road, or null (screens do without it then).
    static std::shared_ptr<TolvaniApi>& tolvaniApi();
    // A copy of the portal's social-network flag; false without a portal.
    static bool& facebookFlag();

    // `programLoaded` says whether the program is completely loaded (always, unless a test says not).
    Preloader(platform::NativeStage& stage, platform::Signal<const platform::FrameInfo&>& runtimeFrames,
              std::function<bool()> programLoaded = {});
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // The main object, once made.
    const std::shared_ptr<Trufflebash>& main() const { return main_; }

  private:
    void loadRoad();
    void start();

    platform::NativeStage& stage_;
    platform::Signal<const platform::FrameInfo&>& runtimeFrames_;
    std::function<bool()> programLoaded_;
    platform::Connection waiting_;
    std::shared_ptr<Trufflebash> main_;
    bool started_ = false;
    platform::Lifetime life_;
};
