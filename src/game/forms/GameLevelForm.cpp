/*
 * Hosts one run of the current level: it puts the background, hint and play field on screen and
 * keeps the run's start time in step with pauses. Framework events pause the level when a pop-up
 * opens and resume it when the last one has closed. Leaving asks for the next screen first and
 * stops the level only if that request was taken. A result arrives through completeLevel, which
 * hands it to the engine as long as the screen is alive.
 */
#include "game/forms/GameLevelForm.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "controller/ApplicationFacade.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/forms/GameFormTools.h"
#include "game/forms/GameHelp.h"
#include "game/forms/GameRoutes.h"
#include "game/games/GameEngine.h"
#include "game/games/LevelStructure.h"
#include "game/games/PackStructure.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"
#include "view/GameArea.h"

namespace display = platform::display;

GameLevelForm::GameLevelForm(Layer layer, Entry entry, const OptionalFormParams&)
    : VelmoraGameFrameworkAbstractForm(std::move(layer), std::move(entry)) {}

GameLevelForm::GameLevelForm(Layer layer, Entry entry)
    : VelmoraGameFrameworkAbstractForm(std::move(layer), std::move(entry)) {}

GameLevelForm::~GameLevelForm() = default;

double GameLevelForm::now() {
    return VelmoraEnvironment::current().clock->nowMs();
}

void GameLevelForm::formCreated() {
    amountStars_ = getFormTextFieldByName("amount_txt");
    freeTxt_ = getFormTextFieldByName("free_txt");
    if (freeTxt_)
        freeTxt_->setAlpha(0.5f);

    auto& framework = VelmoraGameFramework::instance();
    // The listeners capture this, so they are registered with a weak owner. weak_from_this gives
    // an empty pointer inside a constructor, so this wiring cannot move there.
    const std::weak_ptr<const void> owner = weak_from_this();
    formOpen_ = framework.addEventListener(
        VelmoraGameFrameworkEvent::FORM_OPEN,
        [this](const VelmoraGameFrameworkEvent& e) {
            const auto* opened = e.get<Entry>("structure");
            if (!formDisposed() && opened && *opened && (*opened)->popup())
                pause(true);
        },
        owner);
    formClose_ = framework.addEventListener(
        VelmoraGameFrameworkEvent::FORM_CLOSE,
        [this](const VelmoraGameFrameworkEvent&) {
            // The screen's own closing does not restart a level that is going away.
            if (!formDisposed() && VelmoraGameFrameworkFormManager::popupsAmount() == 0)
                pause(false);
        },
        owner);

    buildLevel();

    if (GameFormTools::canvas())
        GameFormTools::hide(getFormButtonByName("walk_btn"));
}

void GameLevelForm::buildLevel() {
    auto& engine = GameEngine::instance();
    if (const LevelStructure* level = engine.getCurrentLevel())
        help_ = std::make_unique<GameHelp>(formContainerAbove(), *level);
    showBackground();
    setStars(0);
    nStartTime_ = now();
    // Both indexes count from 0, so pack 0 and level 4 show as 1-5.
    if (freeTxt_)
        freeTxt_->setText(std::to_string(engine.current_pack() + 1) + "-" +
                          std::to_string(engine.current_level() + 1));

    gameArea_ = std::make_shared<GameArea>();
    // The host is set before the field joins the stage, since joining starts the run.
    gameArea_->setHost(std::static_pointer_cast<GameLevelForm>(shared_from_this()));
    // On the stage the play field starts its run: the current level is built and its clock runs.
    gameContainer()->addChild(gameArea_);
}

void GameLevelForm::showBackground() {
    const PackStructure* pack = GameEngine::instance().getCurrentPack();
    if (!pack || pack->bg().empty())
        return;
    auto textures =
        VelmoraGameFramework::instance().depositary().getTextures(GameFormDepositary::NAME, pack->bg());
    if (textures.empty())
        return;
    bg_ = std::make_shared<display::Image>(textures.front());
    bg_->setTouchable(false);
    // Index 0 puts the picture behind whatever else the lower container holds.
    formContainerBelow()->addChildAt(bg_, 0);
}

void GameLevelForm::setStars(unsigned stars) {
    if (amountStars_)
        amountStars_->setText(std::to_string(stars));
}

void GameLevelForm::completeLevel(bool win, double levelTimeMs, unsigned stars) {
    // A result that comes after the screen has gone belongs to no screen.
    if (formDisposed())
        return;
    GameEngine::instance().completeLevel(win, levelTimeMs, stars);
}

// Keeps paused time out of the level's time by moving the start forward: started at 1000, paused
// at 5000 and resumed at 8000, the start becomes 4000 and the elapsed time is still 4000. A call
// that changes nothing has to return early, or a second pause would overwrite the moment the first
// one began.
void GameLevelForm::pause(bool value) {
    if (value == paused_)
        return;
    paused_ = value;
    if (value) {
        nStartTimeFoo_ = now();
    } else {
        nStartTime_ += now() - nStartTimeFoo_;
    }
    ApplicationFacade::getInstance().sendNotification("pause_game", value);
}

void GameLevelForm::formAction(const std::string& value) {
    auto& engine = GameEngine::instance();
    if (value == "back_btn")
        leaveTo("select_level_" + std::to_string(engine.current_pack() + 1));
    else if (value == "replay_btn")
        leaveTo("level");
    else if (value == "help_btn")
        openHelp();
    else if (value == "walk_btn")
        GameRoutes::walkthrough();
}

void GameLevelForm::leaveTo(const std::string& form) {
    // Holds the form through the request, which may close it and drop its last other reference
    // while this method still runs.
    const auto keep = shared_from_this();
    if (!VelmoraGameFramework::instance().goToForm(form))
        return;
    // A screen that opened at once has replaced this one, and its play field is the bus's now.
    if (formDisposed() || !gameArea_)
        return;
    // The request was taken but this screen is still up, so its level is cleared and paused until
    // the new one replaces it.
    gameArea_->clearLevel(false);
    pause(true);
}

void GameLevelForm::openHelp() {
    const auto keep = shared_from_this();
    const LevelStructure* level = GameEngine::instance().getCurrentLevel();
    const double page = level && std::isfinite(level->help_index()) ? level->help_index() : 0;
    // Remembers whether this call did the pausing. If the pop-up is refused, no closing of it will
    // resume the level, so that happens here; a level that was already paused stays paused.
    const bool pausedHere = !paused_;
    pause(true);
    if (!VelmoraGameFramework::instance().goToForm("help", FormParams{page}) && pausedHere && !formDisposed())
        pause(false);
}

void GameLevelForm::formClosed() {
    // The listeners go first, so form events sent during the teardown no longer reach pause.
    formOpen_.disconnect();
    formClose_.disconnect();
    // The run ends with the screen (it has left the stage already): the clock stops and a pending result
    // is dropped.
    if (gameArea_)
        ApplicationFacade::getInstance().shutdown(gameArea_.get());
    gameArea_.reset();
    if (help_)
        help_->dispose();
    help_.reset();
    if (bg_)
        bg_->removeFromParent(true);
    bg_.reset();
    amountStars_.reset();
    freeTxt_.reset();
}
