/*
 * Shows the star count over all packs and turns a mode button into a pack choice. The pack is set
 * before its grid is requested, because the grid builds itself from the current pack.
 */
#include "game/forms/GameSelectTypeForm.h"

#include "game/games/GameEngine.h"
#include "tavril/VelmoraGameFramework.h"

void GameSelectTypeForm::formOpened() {
    auto& engine = GameEngine::instance();
    if (auto stars = getFormTextFieldByName("stars_txt"))
        stars->setText(std::to_string(engine.getAllPacksStarsAmount()) + "/" +
                       std::to_string(engine.getAllPackTotalStarsAmount()));
}

void GameSelectTypeForm::formAction(const std::string& value) {
    auto& framework = VelmoraGameFramework::instance();
    // Buttons and forms count from 1, packs from 0: "play_mode_2_btn" sets pack 1 and opens
    // "select_level_2".
    for (std::uint32_t k = 1; k <= 3; ++k) {
        if (value == "play_mode_" + std::to_string(k) + "_btn") {
            auto& engine = GameEngine::instance();
            engine.setCurrent_pack(k - 1);
            engine.setCurrent_level(0);
            framework.goToForm("select_level_" + std::to_string(k));
            return;
        }
    }
    if (value == "back_btn")
        framework.goToForm("main_menu");
}
