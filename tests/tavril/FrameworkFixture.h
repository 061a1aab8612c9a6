/*
 * Gives each test a framework with no leftovers, a private folder on disk and a record of what is
 * logged. Set-up drops the single objects, empties the shared registry and queue, installs an
 * environment and only then starts using the framework; teardown undoes this. A test triggers
 * work, calls drainLoads to let asynchronous results arrive, and reads the outcome through its
 * callbacks or the captured log lines. A display layer without a screen is also provided for tests
 * that drive frames by hand.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "platform/base/Log.h"
#include "platform/base/MainQueue.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/PlatformProfile.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/IVelmoraFaceBookInterface.h"
#include "tavril/extensions/VelmoraAdobeIAdsModule.h"
#include "tavril/extensions/VelmoraApiConnector.h"
#include "tavril/extensions/VelmoraDevicesModule.h"
#include "tavril/extensions/VelmoraFaceBookMobile.h"
#include "tavril/extensions/VelmoraFaceBookWeb.h"
#include "tavril/extensions/VelmoraGCMModule.h"
#include "tavril/extensions/VelmoraGameCenterModule.h"
#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"
#include "tavril/extensions/VelmoraIAdsModule.h"
#include "tavril/extensions/VelmoraInterstitialModule.h"
#include "tavril/extensions/VelmoraMoreGamesModule.h"
#include "tavril/extensions/VelmoraMyAdMobModule.h"
#include "tavril/extensions/VelmoraNotificationModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/extensions/VelmoraUnity3dAdsModule.h"
#include "tavril/extensions/VelmoraVibrationModule.h"

// Drops every single object of the framework, so the next use builds it afresh.
inline void resetFramework() {
    // A test that changes the profile midway calls this before installing the new one, because
    // objects already created go on with what they read. Any further single object needs its own
    // line here, or its state carries over into the next test of the same process.
    VelmoraGameFramework::resetForTests();
    VelmoraGameFrameworkAddons::resetForTests();
    VelmoraGameFrameworkAddonsLocalisation::resetForTests();
    VelmoraTraceModule::resetForTests();
    VelmoraDevicesModule::resetForTests();
    VelmoraVibrationModule::resetForTests();
    VelmoraSocialModule::resetForTests();
    VelmoraNotificationModule::resetForTests();
    VelmoraGameCenterModule::resetForTests();
    VelmoraGoogleGameServiceModule::resetForTests();
    VelmoraRateBoxModule2::resetForTests();
    VelmoraUnity3dAdsModule::resetForTests();
    VelmoraAdobeIAdsModule::resetForTests();
    VelmoraIAdsModule::resetForTests();
    VelmoraGCMModule::resetForTests();
    VelmoraMyAdMobModule::resetForTests();
    VelmoraApiConnector::resetForTests();
    VelmoraInterstitialModule::resetForTests();
    VelmoraMoreGamesModule::resetForTests();
    VelmoraFaceBookMobile::resetForTests();
    VelmoraFaceBookWeb::resetForTests();
}

// A display layer without a screen: it keeps what it is told, runs when started and pulses a frame when
// the test says so (also while stopped, so tests see that stopped frames do not count).
class FakeDisplayLayer : public IDisplayLayer {
  public:
    std::string version() const override { return "fake"; }
    ViewRectangle viewport() const override { return viewport_; }
    void setViewport(const ViewRectangle& v) override { viewport_ = v; }
    void setStageSize(double w, double h) override {
        stageW_ = w;
        stageH_ = h;
    }
    double stageWidth() const override { return stageW_; }
    double stageHeight() const override { return stageH_; }
    bool hasStage() const override { return hasStage_; }
    bool isRunning() const override { return running_; }
    void start() override { running_ = true; }
    void stop() override { running_ = false; }
    void renderFrame() override { ++framesRendered; }
    // Keeps the whole history and not just the latest value, so a test can check the order and
    // number of colour changes.
    void setColor(std::uint32_t rgb) override { colors.push_back(rgb); }
    double contentScaleFactor() const override { return scale_; }
    // Hands out the same signal that pulse emits, so whoever connects here is driven by the test.
    platform::Signal<>& frames() override { return frames_; }
    std::unique_ptr<ILogAreaView> createLogArea(double, double) override { return nullptr; }

    // The frames are delivered inside the call: after pulse(3), connected listeners have been
    // called three times.
    void pulse(int n = 1) {
        for (int i = 0; i < n; ++i) frames_.emit();
    }

    // The state is public so that a test can set it directly, for example to take the stage away
    // or change the scale, and read back what was stored.
    ViewRectangle viewport_;
    double stageW_ = 0;
    double stageH_ = 0;
    bool hasStage_ = true;
    bool running_ = false;
    int framesRendered = 0;
    double scale_ = 1;
    std::vector<std::uint32_t> colors;
    platform::Signal<> frames_;
};

struct LogLine {
    std::string channel;
    std::string message;
};

// A fresh framework per test: a temporary data and package folder, a given profile, the log captured.
class FrameworkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetFramework();
        platform::ExtensionRegistry::instance().clear();
        // A task left over from an earlier test would otherwise run in this one's drainLoads.
        platform::MainQueue::main().clear();
        // The process id keeps test processes running side by side apart, and the test name
        // separates the tests within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("tavril-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended without teardown can leave a folder behind, and an old file there could
        // make a load succeed that should fail.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "package");
        // Must come before the first instance() call below, which creates an object that may read
        // the environment.
        install(desktop());
        sink_ = std::make_unique<platform::ScopedLogSink>([this](std::string_view c, std::string_view m) {
            // The sink receives string views, so both texts are copied; the views need not outlive
            // the call.
            lines.push_back({std::string(c), std::string(m)});
        });
        VelmoraTraceModule::instance().enableCategory(VelmoraTraceModule::SYSTEM);  // as the entry class does
    }
    void TearDown() override {
        // Capturing stops first, so nothing logged while the framework is torn down ends up in the
        // record.
        sink_.reset();
        resetFramework();
        platform::ExtensionRegistry::instance().clear();
        platform::MainQueue::main().clear();
        // Comes last, once the objects that were given these folders have been dropped.
        std::filesystem::remove_all(root_);
    }

    // Fixed values instead of those of the host, so results do not depend on the machine. Tests
    // copy this profile and change the one field they care about.
    static platform::PlatformProfile desktop() {
        platform::PlatformProfile p;
        p.playerType = "Desktop";
        p.version = "LNX 1,0,0,0";
        p.osName = "Linux 6.1.0";
        p.language = "en";
        p.screenWidth = 768;
        p.screenHeight = 1364;
        return p;
    }

    // Installs an environment with this profile (the single objects read it when they are created).
    void install(const platform::PlatformProfile& profile) {
        VelmoraEnvironment env;
        env.profile = profile;
        env.dataDir = root_ / "data";
        env.packageDir = root_ / "package";
        // A constant keeps whatever draws on it repeatable from run to run.
        env.random = [] { return 0.25; };
        VelmoraEnvironment::install(env);
    }

    // Messages logged on a channel, in order.
    std::vector<std::string> messages(const std::string& channel = "system") const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.channel == channel)
                out.push_back(l.message);
        }
        return out;
    }
    // Compares the whole message, so a prefix or a part of a line does not count as logged.
    bool logged(const std::string& message, const std::string& channel = "system") const {
        for (const auto& m : messages(channel)) {
            if (m == message)
                return true;
        }
        return false;
    }

    // Runs the main queue until the framework's loader has nothing in flight (file loads only).
    void drainLoads() {
        // Looked up on each call, since resetFramework drops the object that the loader is reached
        // through.
        auto& loader = VelmoraGameFrameworkAddons::instance().loader();
        auto& queue = platform::MainQueue::main();
        // All three counts must reach zero, and they are read again each round because a finished
        // task can start more work. The limit of 100 rounds turns a stuck load into a failed
        // expectation in the test instead of an endless wait.
        for (int i = 0; i < 100 && (loader.inFlight() > 0 || queue.pending() > 0 || queue.expected() > 0);
             ++i) {
            loader.pump();
            // Pictures and sounds decode on worker threads: wait (bounded) for what they owe.
            if (queue.pending() == 0 && queue.expected() > 0)
                queue.waitForTask(200);
            // Runs the waiting tasks on the calling thread, so test callbacks may touch locals
            // without locking.
            queue.drain();
        }
    }

    std::filesystem::path root_;
    std::vector<LogLine> lines;
    // Declared after the lines its callback writes to: members are destroyed in reverse order, so
    // the callback goes before the vector.
    std::unique_ptr<platform::ScopedLogSink> sink_;
};
