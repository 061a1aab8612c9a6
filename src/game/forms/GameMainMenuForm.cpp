/*
 * Animates the menu's buttons into place, hides those the platform does not offer and turns
 * presses into screen requests, links or Game Center calls. The tweens started on opening are
 * taken off the same buttons on closing, so none goes on moving a button of a closed menu.
 */
#include "game/forms/GameMainMenuForm.h"

#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "game/games/GameEngine.h"
#include "game/games/GameServices.h"
#include "tavril/VelmoraGameFramework.h"

namespace tween = platform::display::tween;

void GameMainMenuForm::formOpened() {
    std::uint32_t i = 0;
    for (const auto& button : formButtons()) {
        // The layout's y is read before the shift because it is the tween's target: a button laid
        // out at 300 starts at 1300 and springs back to 300.
        const float y = button->y();
        button->setAlpha(1);
        button->setY(y + 1000);
        // The delay grows by 5 frames per button: 20, 25, 30 and so on.
        GameFormTools::tween(button, GameFormTools::frames(30), {{tween::Property::Y, y}}, "easeOutElastic",
                             GameFormTools::frames(20 + 5 * i));
        ++i;
    }
    // Hiding comes after the loop, so a hidden button still uses up its turn in the stagger.
    if (GameFormTools::canvas()) {
        GameFormTools::hide(getFormButtonByName("moregames_btn"));
        GameFormTools::hide(getFormButtonByName("topscore_btn"));
        GameFormTools::hide(getFormButtonByName("medals_btn"));
    } else if (GameFormTools::android()) {
        GameFormTools::hide(getFormButtonByName("topscore_btn"));
        GameFormTools::hide(getFormButtonByName("medals_btn"));
    }
}

void GameMainMenuForm::formClosed() {
    // Only the menu's own tweens end: the next screen's have begun already.
    for (const auto& button : formButtons()) GameFormTools::removeTweens(button.get());
}

// The leaderboard and medals buttons check for iOS here as well, so a press on them elsewhere does
// nothing even where they stay visible.
void GameMainMenuForm::formAction(const std::string& value) {
    auto& framework = VelmoraGameFramework::instance();
    if (value == "play_btn")
        framework.goToForm("select_type");
    else if (value == "settings_btn")
        framework.goToForm("settings");
    else if (value == "moregames_btn")
        GameRoutes::moreGames(GameEngine::MAKER_SITE_URL);
    else if (value == "topscore_btn" && GameFormTools::ios())
        GameEngine::instance().services().gameCenterShowLeaderBoard(GameEngine::IOS_TOP_SCORE_MODE_1);
    else if (value == "medals_btn" && GameFormTools::ios())
        GameEngine::instance().services().gameCenterShowAchievements();
}
