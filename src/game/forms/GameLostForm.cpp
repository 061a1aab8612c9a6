/*
 * Runs the loss screen from opening to closing. Opening fits the buttons to the platform, starts
 * the pulse, then plays the sound and reports the medal; a button press becomes one screen request
 * or one link. The pulse is kept as a member so that closing can stop the same one that opening
 * started.
 */
#include "game/forms/GameLostForm.h"

#include <cmath>

#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "game/games/GameEngine.h"
#include "tavril/VelmoraGameFramework.h"

void GameLostForm::formOpened() {
    if (GameFormTools::mobile() || GameFormTools::canvas()) {
        GameFormTools::hide(getFormButtonByName("ios"));
        GameFormTools::hide(getFormButtonByName("google"));
    }
    btn2_ = getFormButtonByName("replay_btn");
    pulse_ = std::make_unique<GameButtonPulse>(btn2_, 250);
    pulse_->start();
    if (GameFormTools::canvas()) {
        GameFormTools::hide(getFormButtonByName("more_games_btn"));
        auto back = getFormButtonByName("back_btn");
        if (back && btn2_) {
            // Half the gap between the buttons, rounded, less 20: with back at 100 and replay at
            // 300, d is 80, so they move to 180 and 380. Both move by the same d, which keeps
            // their gap.
            const float d = std::floor((btn2_->x() - back->x()) / 2 + 0.5f) - 20;
            back->setX(back->x() + d);
            btn2_->setX(btn2_->x() + d);
        }
    }
    GameFormTools::playSound("AssetSoundLost");
    GameEngine::instance().unlockMedal(GameEngine::MEDAL_FIRST_LOST);
}

void GameLostForm::formClosed() {
    // Only this screen's own tweens end here; the next screen's have begun already.
    if (pulse_)
        pulse_->stop();
}

// Packs count from 0 but the grid forms from 1, so pack 0 returns to "select_level_1".
void GameLostForm::formAction(const std::string& value) {
    auto& framework = VelmoraGameFramework::instance();
    if (value == "replay_btn")
        framework.goToForm("level");
    else if (value == "back_btn")
        framework.goToForm("select_level_" + std::to_string(GameEngine::instance().current_pack() + 1));
    else if (value == "more_games_btn")
        GameRoutes::moreGames(GameEngine::PUBLISHER_SITE_URL);
    else if (value == "ios")
        GameRoutes::iosGame();
    else if (value == "google")
        GameRoutes::androidGame();
}
