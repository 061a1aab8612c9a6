#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <thread>

#include "../FrameworkFixture.h"
#include "platform/base/Clock.h"

// The framework of FrameworkFixture with the online settings, a hand-driven clock, a scripted random
// source and the application's descriptor ("com.tolvani.trufflebash", version 1.0.4).
class OnlineFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        installOnline(desktop());
    }

    static platform::PlatformProfile android() {
        auto p = desktop();
        p.version = "AND 11,2,0,0";
        p.osName = "Linux 4.4";
        return p;
    }
    static platform::PlatformProfile ios() {
        auto p = desktop();
        p.version = "IOS 11,2,0,0";
        p.osName = "iPhone OS 14";
        return p;
    }
    static platform::PlatformProfile web() {
        auto p = desktop();
        p.playerType = "PlugIn";
        return p;
    }

    // Installs the profile with the settings pointing at `base` (a loopback server, or empty).
    void installOnline(const platform::PlatformProfile& profile, const std::string& base = "") {
        resetFramework();
        VelmoraEnvironment env;
        env.profile = profile;
        env.dataDir = root_ / "data";
        env.packageDir = root_ / "package";
        env.clock = clock;
        env.random = [this] { return randomValue; };
        env.promoHost = base;
        // As the add-ons start-up leaves it once it has put the run's random number in.
        env.moreGamesUrl = base.empty() ? "" : base + "/api/xml/mobile/games.xml?0.25";
        env.graphBase = "https://graph.example.test/";
        VelmoraEnvironment::install(env);
        VelmoraTraceModule::instance().enableCategory(VelmoraTraceModule::SYSTEM);
    }

    // The application's descriptor on the add-ons, as the start-up sets it.
    void describe(const std::string& version = "1.0.4") {
        auto doc = std::make_shared<pugi::xml_document>();
        doc->load_string(("<application><id>com.tolvani.TruffleBash</id><versionNumber>" + version +
                          "</versionNumber></application>")
                             .c_str());
        VelmoraGameFrameworkAddons::instance().setDescriptor(doc);
    }

    // Runs the loader and the main queue until `done` holds (at most about five seconds).
    bool pumpUntil(const std::function<bool()>& done) {
        auto& loader = VelmoraGameFrameworkAddons::instance().loader();
        for (int i = 0; i < 2500; ++i) {
            loader.pump();
            platform::MainQueue::main().drain();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Until nothing is in flight.
    bool pumpLoads() {
        auto& loader = VelmoraGameFrameworkAddons::instance().loader();
        return pumpUntil(
            [&] { return loader.inFlight() == 0 && platform::MainQueue::main().pending() == 0; });
    }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    double randomValue = 0.25;
};
