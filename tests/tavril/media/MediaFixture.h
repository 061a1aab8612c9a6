#pragma once

#include "../depositary/DepositaryFixture.h"
#include "FakeMedia.h"
#include "platform/base/Clock.h"
#include "platform/runtime/Timer.h"

// Music and sound on a manual clock, with fake sound objects.
class MediaFixture : public DepositaryFixture {
  public:
    void SetUp() override {
        DepositaryFixture::SetUp();
        startedChannels().clear();
        clock_ = std::make_shared<platform::ManualClock>();
        VelmoraEnvironment env;
        env.profile = desktop();
        env.dataDir = root_ / "data";
        env.packageDir = root_ / "package";
        env.clock = clock_;
        VelmoraEnvironment::install(env);
    }
    void TearDown() override {
        DepositaryFixture::TearDown();
        startedChannels().clear();
    }

    static VelmoraGameFrameworkMusic& music() { return VelmoraGameFrameworkMusic::instance(); }
    static VelmoraGameFrameworkSound& sound() { return VelmoraGameFrameworkSound::instance(); }
    static std::shared_ptr<VelmoraMedia> media(const std::string& name) {
        return std::make_shared<FakeMedia>(name);
    }

    // One period of the fade timer on the manual clock; whether the timer ticked.
    bool tick() {
        auto timer = music().timer();
        if (!timer->running())
            return false;
        clock_->advance(VelmoraGameFrameworkMusic::UPDATE_PERIOD_MS + 0.01);
        timer->update();
        return true;
    }
    // Ticks until the timer stops; the number of ticks.
    int ticksUntilStill(int bound = 1000) {
        int n = 0;
        while (n < bound && tick()) ++n;
        return n;
    }
    // Starts the framework again as a new launch would: new single objects over the same data folder.
    void relaunch() {
        resetAssets();
        VelmoraGameFramework::resetForTests();
        VelmoraGameFrameworkAddons::resetForTests();
        VelmoraGameFrameworkAddons::instance().openStore();
        VelmoraGameFramework::instance().setStoreName("full");
        VelmoraGameFramework::instance().openStore();
    }

    std::shared_ptr<platform::ManualClock> clock_;
};
