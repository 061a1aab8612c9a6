/*
 * Sets up the win screen once it opens, then answers its buttons. Opening hides buttons by
 * platform, fills the stars from the first form parameter and starts the pulse; the medals come
 * after that and are worked out from the progress the engine holds at that moment. Continue is the
 * one button with state: it stays usable until a screen request is accepted. Closing has to stop
 * the pulse, which would otherwise go on repeating.
 */
#include "game/forms/GameCompleteForm.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/forms/GameFormTools.h"
#include "game/forms/GameRoutes.h"
#include "game/games/GameEngine.h"
#include "game/games/GameServices.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/language/VelmoraGameFrameworkLocalisation.h"

void GameCompleteForm::formOpened() {
    if (!GameFormTools::ios()) {
        GameFormTools::hide(getFormButtonByName("facebook"));
        GameFormTools::hide(getFormButtonByName("twitter"));
    }
    if (GameFormTools::mobile()) {
        GameFormTools::hide(getFormButtonByName("ios"));
        GameFormTools::hide(getFormButtonByName("google"));
    }
    showStars();

    btn4_ = getFormButtonByName("continue_btn");
    pulse_ = std::make_unique<GameButtonPulse>(btn4_, 150);
    pulse_->start();

    if (GameFormTools::canvas()) {
        GameFormTools::hide(getFormButtonByName("more_games_btn"));
        auto back = getFormButtonByName("back_btn");
        auto replay = getFormButtonByName("replay_btn");
        if (back && replay) {
            // Half the gap between back and replay, rounded to the nearest whole unit, is the
            // shift for all three buttons. With back at 100 and replay at 201, d is 51: they move
            // to 151 and 252, and continue moves 51 to the left.
            const float d = std::floor((replay->x() - back->x()) / 2 + 0.5f);
            back->setX(back->x() + d);
            replay->setX(replay->x() + d);
            if (btn4_)
                btn4_->setX(btn4_->x() - d);
        }
        GameFormTools::hide(getFormButtonByName("ios"));
        GameFormTools::hide(getFormButtonByName("google"));
    }
    awardMedals();
    GameFormTools::playSound("AssetSoundWin");
}

void GameCompleteForm::showStars() {
    double n = 0;
    if (formParams() && !formParams()->empty() && formParams()->front().is_number())
        n = formParams()->front().get<double>();
    for (int k = 1; k <= 3; ++k) {
        auto star = getFormMovieByName("star" + std::to_string(k));
        if (!star)
            continue;
        // Star k is filled when the run earned at least k, so 2 fills star1 and star2 and leaves
        // star3 on frame 0. A clip with a single frame has no frame 1 to start from and stays on
        // frame 0 as well.
        if (n >= k && star->numFrames() > 1) {
            star->setLoop(false);
            star->play();
            star->setCurrentFrame(1);
        } else {
            star->stop();
            star->setCurrentFrame(0);
        }
    }
}

std::vector<std::string> GameCompleteForm::medalsOfWin(const GameEngine& engine, std::uint32_t pack,
                                                       std::uint32_t level, bool webBuild) {
    // Three stars per level make a pack full, so 10 levels need exactly 30. The count check keeps
    // a pack without levels from passing as 0 == 0.
    auto full = [&](std::uint32_t p) {
        return engine.levelCount(p) > 0 && engine.getModeStars(p) == 3.0 * engine.levelCount(p);
    };
    std::vector<std::string> medals;
    if (pack == 0 && level == 0)
        medals.push_back(GameEngine::MEDAL_FIRST_WIN);
    const char* farms[] = {GameEngine::MEDAL_FIRST_PACK, GameEngine::MEDAL_SECOND_PACK,
                           GameEngine::MEDAL_THIRD_PACK};
    // The bound protects the three-entry array; a higher pack has no medal of its own.
    if (pack < 3 && full(pack))
        medals.push_back(farms[pack]);
    if (pack == 1 && level == (webBuild ? 8u : 12u))
        medals.push_back(GameEngine::MEDAL_HALFWAY);
    if (full(0) && full(1) && full(2))
        medals.push_back(GameEngine::MEDAL_WIN_ALL_STARS);
    return medals;
}

void GameCompleteForm::awardMedals() {
    auto& engine = GameEngine::instance();
    for (const auto& medal :
         medalsOfWin(engine, engine.current_pack(), engine.current_level(), !GameFormTools::mobile()))
        engine.unlockMedal(medal);
}

void GameCompleteForm::formClosed() {
    if (pulse_)
        pulse_->stop();
}

void GameCompleteForm::share(const char* word, bool twitter) {
    auto& engine = GameEngine::instance();
    std::string text = VelmoraGameFramework::instance().localisation().getTranslationByWordId(word);
    const std::string mark = "{score}";
    const auto at = text.find(mark);
    // Replaces the first mark alone and puts the score in single quotes, so a total of 1200 is
    // sent as '1200'. A translation without the mark is sent as it stands.
    if (at != std::string::npos)
        text.replace(at, mark.size(), "'" + std::to_string(engine.getTotalScore()) + "'");
    if (twitter)
        engine.services().sendTwitterMessage(text, GameEngine::GAME_SITE_URL);
    else
        engine.services().sendFacebookMessage(text, GameEngine::GAME_SITE_URL);
}

void GameCompleteForm::formAction(const std::string& value) {
    auto& framework = VelmoraGameFramework::instance();
    auto& engine = GameEngine::instance();
    if (value == "continue_btn") {
        if (!b_)
            return;
        const auto route = engine.continueRoute();
        // Kept so that a refused request can put the level back; otherwise a replay or another try
        // at continue would start from the wrong level.
        const std::uint32_t played = engine.current_level();
        // The level screen reads the current level when it is made, which may be during the request.
        if (route.level)
            engine.setCurrent_level(*route.level);
        if (framework.goToForm(route.form))
            b_ = false;
        else
            engine.setCurrent_level(played);
    } else if (value == "replay_btn") {
        framework.goToForm("level");
    } else if (value == "back_btn") {
        framework.goToForm("select_level_" + std::to_string(engine.current_pack() + 1));
    } else if (value == "more_games_btn") {
        GameRoutes::moreGames(GameEngine::PUBLISHER_SITE_URL);
    } else if (value == "ios") {
        GameRoutes::iosGame();
    } else if (value == "google") {
        GameRoutes::androidGame();
    } else if (value == "facebook") {
        share("social", false);
    } else if (value == "twitter") {
        share("social_mini", true);
    }
}
