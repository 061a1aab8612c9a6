#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/depositary/GameDepositary.h"
#include "gameplay/GameplayFixture.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"

namespace gameplay_test {

// A play field whose levels come from the package the build generated (tb_assets): the game depositary
// loaded as the game loads it, and the layouts and pictures read from the depositaries, not from the
// fixture's tables. The element classes and definitions are the test's to choose.
class ShippedLevelFixture : public GameplayFixture {
  public:
    void SetUp() override {
        GameplayFixture::SetUp();
        VelmoraEnvironment env = VelmoraEnvironment::current();
        env.packageDir = TB_BINARY_DIR;
        VelmoraEnvironment::install(env);
        VelmoraGameFrameworkAddons::resetForTests();
        VelmoraGameFrameworkAddons::instance().openStore();
        VelmoraGameFrameworkDepositaryManager::resetForTests();

        bool ready = false;
        auto& manager = VelmoraGameFrameworkDepositaryManager::instance();
        auto token = manager.addEventListener(VelmoraGameFrameworkDepositaryManager::DEPOSITARY_READY,
                                              [&ready](const VelmoraGameFrameworkEvent&) { ready = true; });
        manager.add(VelmoraDepositaryType::of<GameDepositary>("GameDepositary"));
        auto& addons = VelmoraGameFrameworkAddons::instance();
        for (int i = 0; i < 2000 && !ready; ++i) {
            drainLoads();
            addons.displayDelays().frame();
            addons.nativeDelays().frame();
        }
        ASSERT_TRUE(ready) << "the game depositary loads from " << TB_BINARY_DIR;
        ScreensRepository::getInstance().setSources(nullptr, nullptr);
    }
    void TearDown() override {
        if (field)
            field->removeFromParent(true);
        field.reset();
        VelmoraGameFrameworkDepositaryManager::resetForTests();
        GameplayFixture::TearDown();
    }

    // Puts the play field of that pack and level (both counted from 0) of the progress engine on the stage.
    void playLevel(std::uint32_t pack, std::uint32_t level) {
        GameEngine::instance().setCurrent_pack(pack);
        GameEngine::instance().setCurrent_level(level);
        startField();
    }
};

}  // namespace gameplay_test
