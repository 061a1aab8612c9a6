/*
 * Ties the level grid to the framework while the screen is open. Opening creates the grid and two
 * subscriptions: one redraws the items when a form closes, the other opens the level once one is
 * chosen. Closing drops both before it disposes the grid, so neither reaches a grid being taken
 * down, and engine_ is null afterwards.
 */
#include "game/forms/GameSelectLevelForm.h"

#include <exception>

#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "game/forms/GameSelectLevelEngine.h"
#include "game/games/GameEngine.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"

GameSelectLevelForm::~GameSelectLevelForm() = default;

void GameSelectLevelForm::formOpened() {
    auto& framework = VelmoraGameFramework::instance();
    auto& engine = GameEngine::instance();
    formClose_ = framework.addEventListener(
        VelmoraGameFrameworkEvent::FORM_CLOSE,
        [this](const VelmoraGameFrameworkEvent&) {
            try {
                // The handler does not look at which form closed, and it skips the redraw while
                // there is no grid.
                if (engine_)
                    engine_->updateSelectLevels();
            } catch (const std::exception&) {
                // The grid keeps its last pictures.
            }
        },
        std::weak_ptr<const void>(weak_from_this()));
    engine_ = std::make_shared<GameSelectLevelEngine>(gameContainer(), virtualTemplate());
    // The callback needs nothing from the event, since the grid has already made the chosen level
    // current in GameEngine.
    selectLevel_ = engine_->addEventListener(
        GameSelectLevelEngine::SELECT_LEVEL,
        [](platform::display::Event&) { VelmoraGameFramework::instance().goToForm("level"); },
        std::weak_ptr<const void>(engine_));
    // Won and total stars of this pack alone, for example "12/60".
    if (auto stars = getFormTextFieldByName("stars_txt"))
        stars->setText(std::to_string(engine.getPackStarsAmount(engine.current_pack())) + "/" +
                       std::to_string(engine.getPackTotalStarsAmount(engine.current_pack())));
    if (GameFormTools::mobile() || GameFormTools::canvas()) {
        GameFormTools::hide(getFormButtonByName("ios"));
        GameFormTools::hide(getFormButtonByName("google"));
    }
}

void GameSelectLevelForm::formClosed() {
    formClose_.disconnect();
    selectLevel_.disconnect();
    // dispose() is called outright because someone holding a copy of engine() could keep the
    // object alive past the reset.
    if (engine_)
        engine_->dispose();
    engine_.reset();
}

void GameSelectLevelForm::formAction(const std::string& value) {
    if (value == "back_btn")
        VelmoraGameFrameworkFormManager::instance().go("select_type");
    else if (value == "ios")
        GameRoutes::iosGame();
    else if (value == "google")
        GameRoutes::androidGame();
}
