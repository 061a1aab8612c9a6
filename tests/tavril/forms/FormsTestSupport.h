#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "tavril/FrameworkFixture.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/forms/FormEnvironment.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

// Drops the screens' single objects (and the asset store and players they use), so the next use builds
// them afresh on the current framework bus.
inline void resetScreens() {
    VelmoraGameFrameworkFormManager::resetForTests();
    VelmoraGameFrameworkGatesManager::resetForTests();
    VelmoraGameFrameworkLocalisation::resetForTests();
    VelmoraGameFrameworkMusic::resetForTests();
    VelmoraGameFrameworkSound::resetForTests();
    VelmoraGameFrameworkDepositaryManager::resetForTests();
}

// A fresh framework with its store open, the design resolution 768 by 1364 and a display stage whose
// tweens and juggler the screens use; frame() steps the stage and the display-frame delays together.
class ScreensFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        resetScreens();
        auto& fw = VelmoraGameFramework::instance();
        fw.setStoreName("screens");
        fw.openStore();
        VelmoraGameFrameworkAddons::instance().setResolution({0, 0, 768, 1364});
        stage_ = std::make_shared<platform::display::Stage>(768.f, 1364.f);
        FormEnvironment::setStage(stage_);
    }
    void TearDown() override {
        resetScreens();
        FormEnvironment::setStage({});
        stage_.reset();
        FrameworkFixture::TearDown();
    }

    // One display frame: the frame delays, then the stage (clips, tweens, enter-frame listeners).
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            VelmoraGameFrameworkAddons::instance().displayDelays().frame();
            stage_->advanceTime(1.0 / 60);
        }
    }

    // The framework bus events of these types, in the order they came.
    void record(std::vector<std::string> types) {
        for (auto& t : types) {
            recorders_.push_back(VelmoraGameFramework::instance().addEventListener(
                t, [this](const VelmoraGameFrameworkEvent& e) { events.push_back(e.type()); }));
        }
    }

    std::shared_ptr<platform::display::Stage> stage_;
    std::vector<std::string> events;
    std::vector<platform::Connection> recorders_;
};
