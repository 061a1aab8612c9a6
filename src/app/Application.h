#pragma once

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "platform/base/Clock.h"
#include "platform/base/Signal.h"
#include "platform/runtime/Loader.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/PlatformProfile.h"
#include "platform/runtime/StoreDirectory.h"
#include "platform/runtime/sdl/SdlEventSource.h"
#include "platform/runtime/sdl/SdlWindow.h"

namespace app {

// Owns the pieces of the running program: the clock, the stage, the main loop, the loader, the data
// folder's stores, the device profile and the SDL window with its event source.
//
//   Application app(options);
//   if (!app.start()) return app.exitCode();   // data folder, window + renderer, profile, loop wiring
//   ... connect the display layer and the framework to app.mainLoop(), app.stage(), app.window() ...
//   return app.runLoop();                      // frames until --frames are done or a quit
//
// Until a display layer draws, every frame clears the window to the farmyard colour
// (disableDefaultClear() stops that).
class Application {
  public:
    using WindowFactory =
        std::function<std::unique_ptr<platform::SdlWindow>(const platform::SdlWindowOptions&)>;
    // Writes the window's picture as PNG; false when it could not.
    using ScreenshotWriter = std::function<bool(platform::SdlWindow&, const std::filesystem::path&)>;

    // The calm meadow green shown before anything else is drawn.
    static constexpr unsigned char kClearRed = 0xA8, kClearGreen = 0xCC, kClearBlue = 0x8A;

    explicit Application(AppOptions options, std::ostream& err = std::cerr);
    // Runs the frames on `clock` instead of the wall clock (the level runner steps a manual clock by one
    // frame at a time).
    Application(AppOptions options, std::ostream& err, std::shared_ptr<platform::Clock> clock);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Replaces how the window is made (tests).
    void setWindowFactory(WindowFactory factory) { windowFactory_ = std::move(factory); }
    // Replaces how the device profile is made from the window size (the web build's page profile).
    using ProfileMaker = std::function<platform::PlatformProfile(int width, int height)>;
    void setProfileMaker(ProfileMaker maker) { profileMaker_ = std::move(maker); }
    // The display layer provides the PNG writer used by --screenshot.
    void setScreenshotWriter(ScreenshotWriter writer) { screenshotWriter_ = std::move(writer); }

    // Makes the data folder, the window and renderer and the profile, and wires the loop. On failure
    // writes one line to the error stream and returns false; exitCode() is then non-zero.
    bool start();
    // Runs the frames (all --frames of them, or until a quit), writes the screenshot when asked,
    // and returns the exit code.
    int runLoop();
    // start() then runLoop().
    int run();

    int exitCode() const { return exitCode_; }
    void disableDefaultClear() { defaultClear_.disconnect(); }

    const AppOptions& options() const { return options_; }
    platform::Clock& clock() { return *clock_; }
    // The same clock, for the framework's environment, which may outlive the game that installed it.
    std::shared_ptr<platform::Clock> sharedClock() { return clock_; }
    platform::NativeStage& stage() { return stage_; }
    platform::MainLoop& mainLoop() { return loop_; }
    platform::Loader& loader() { return loader_; }
    // Valid after a successful start().
    platform::StoreDirectory& stores() { return *stores_; }
    const platform::PlatformProfile& profile() const { return profile_; }
    platform::SdlWindow* window() { return window_.get(); }

  private:
    bool fail(int code, const std::string& message);

    AppOptions options_;
    std::ostream& err_;
    std::shared_ptr<platform::Clock> clock_;
    platform::NativeStage stage_;
    platform::MainLoop loop_;
    platform::Loader loader_;
    std::unique_ptr<platform::StoreDirectory> stores_;
    platform::PlatformProfile profile_;
    WindowFactory windowFactory_;
    ScreenshotWriter screenshotWriter_;
    ProfileMaker profileMaker_;
    std::unique_ptr<platform::SdlWindow> window_;
    std::unique_ptr<platform::SdlEventSource> events_;
    platform::Connection defaultClear_;
    bool started_ = false;
    int exitCode_ = 0;
};

}  // namespace app
