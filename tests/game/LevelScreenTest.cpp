#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Preloader.h"
#include "controller/ApplicationFacade.h"
#include "game/GameRunner.h"
#include "game/depositary/GameFormDepositary.h"
#include "game/forms/GameLevelForm.h"
#include "game/forms/GameSelectLevelEngine.h"
#include "game/forms/GameSelectLevelForm.h"
#include "game/forms/GameSelectLevelItem.h"
#include "game/games/GameEngine.h"
#include "model/LevelsManager.h"
#include "platform/base/Clock.h"
#include "platform/runtime/UrlOpener.h"
#include "support/TempDir.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "view/CompositeView.h"
#include "view/GameArea.h"
#include "view/GlobalTimer.h"

namespace {

namespace display = platform::display;

// The level screen among the open screens (under a pop-up too), or null.
std::shared_ptr<GameLevelForm> levelScreen() {
    for (const auto& form : VelmoraGameFrameworkFormManager::instance().forms())
        if (auto level = std::dynamic_pointer_cast<GameLevelForm>(form))
            return level;
    return nullptr;
}

std::string text(const std::shared_ptr<VelmoraGameFrameworkAbstractForm>& form, const std::string& name) {
    auto field = form ? form->getFormTextFieldByName(name) : nullptr;
    return field ? field->text() : "<none>";
}

// The level's time from here on is counted on a clock the test moves by hand.
std::shared_ptr<platform::ManualClock> handClock() {
    auto clock = std::make_shared<platform::ManualClock>();
    clock->set(1000000);
    VelmoraEnvironment env = VelmoraEnvironment::current();
    env.clock = clock;
    VelmoraEnvironment::install(env);
    return clock;
}

bool running() {
    return GlobalTimer::getInstance().running();
}

// A press of a screen's button as its touch ends, whatever lies over it.
void press(const std::shared_ptr<VelmoraGameFrameworkAbstractForm>& form, const std::string& name) {
    auto button = form->getFormButtonByName(name);
    ASSERT_TRUE(button) << name;
    display::Event triggered(display::Event::TRIGGERED, true);
    button->dispatchEvent(triggered);
}

// From the start to the level grid of the first house, then into the level of that index by touch.
std::shared_ptr<GameLevelForm> toLevel(GameRunner& run, std::uint32_t level) {
    EXPECT_TRUE(run.started()) << run.errors();
    EXPECT_TRUE(run.waitFor("intro"));
    run.tapButton("next_btn");
    EXPECT_TRUE(run.waitForSettled("main_menu"));
    run.tapButton("play_btn");
    EXPECT_TRUE(run.waitFor("select_type"));
    run.tapButton("play_mode_1_btn");
    EXPECT_TRUE(run.waitFor("select_level_1"));
    auto grid = std::dynamic_pointer_cast<GameSelectLevelForm>(run.top());
    if (!grid || !grid->engine())
        return nullptr;
    for (const auto& item : grid->engine()->items())
        if (item->level() == level)
            run.tap(*item->picture());
    EXPECT_TRUE(run.waitFor("level"));
    return levelScreen();
}

// A bonus star picked up, as the elements report it to the bus.
void pickUpStar() {
    auto star = std::make_shared<CompositeView>();
    star->setClassName("AssetLevelElementBonus");
    ApplicationFacade::getInstance().sendNotification("after_removed_element",
                                                      std::shared_ptr<IViewObject>(star));
}

// The screen builds the play field of the current pack and level (house and level numbers from 1), with
// the label, the pack's background, no stars yet, the hint pictures of a level with help, and a help
// button that opens the level's help page (the first for a level without help).
TEST(LevelScreen, PlaysTheCurrentLevelWithItsLabelBackgroundAndHelp) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto first = toLevel(run, 1);
        ASSERT_TRUE(first);
        run.screenshot("level_1_2");
        struct Case {
            std::uint32_t pack, level;
            std::string label, bg, page;
            bool hints;
        };
        const Case cases[] = {
            {0, 1, "1-2", "AssetGameBg01", "3/15", true},
            {0, 0, "1-1", "AssetGameBg01", "1/15", true},
            {1, 2, "2-3", "AssetGameBg02", "1/15", false},
            {2, 24, "3-25", "AssetGameBg03", "1/15", false},
        };
        auto& engine = GameEngine::instance();
        auto& framework = VelmoraGameFramework::instance();
        std::weak_ptr<GameArea> previous;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            if (c.label != "1-2") {
                engine.setCurrent_pack(c.pack);
                engine.setCurrent_level(c.level);
                ASSERT_TRUE(framework.goToForm("level"));
                ASSERT_TRUE(run.waitFor("level"));
            }
            auto screen = levelScreen();
            ASSERT_TRUE(screen);
            auto field = screen->gameArea();
            ASSERT_TRUE(field);
            EXPECT_TRUE(previous.expired()) << "the previous screen's play field has gone with it";
            previous = field;
            EXPECT_EQ(field->parent(), screen->gameContainer().get());
            EXPECT_EQ(ApplicationFacade::getInstance().gameArea(), field) << "the bus runs this play field";
            EXPECT_EQ(field->host().get(), static_cast<IGameLevelHost*>(screen.get()));
            EXPECT_EQ(LevelsManager::getInstance().currentHouseId, static_cast<int>(c.pack) + 1);
            EXPECT_EQ(LevelsManager::getInstance().currentLevelNum, static_cast<int>(c.level) + 1);
            EXPECT_TRUE(running()) << "the level runs";

            EXPECT_EQ(text(screen, "free_txt"), c.label);
            EXPECT_FLOAT_EQ(screen->getFormTextFieldByName("free_txt")->alpha(), 0.5f);
            EXPECT_EQ(text(screen, "amount_txt"), "0");
            ASSERT_TRUE(screen->background());
            EXPECT_EQ(screen->background()->parent(), screen->formContainerBelow().get());
            const auto textures = framework.depositary().getTextures(GameFormDepositary::NAME, c.bg);
            ASSERT_FALSE(textures.empty());
            EXPECT_EQ(screen->background()->texture(), textures.front());
            EXPECT_EQ(screen->formContainerAbove()->getChildByName("help_card") != nullptr, c.hints);

            ASSERT_TRUE(run.tapButton("help_btn"));
            EXPECT_EQ(run.topName(), "help");
            EXPECT_EQ(text(run.top(), "txt"), c.page);
            ASSERT_TRUE(run.waitForSettled("help"));
            ASSERT_TRUE(run.tapButton("play_btn"));
            EXPECT_TRUE(run.waitFor("level"));
        }
    });
}

// Every bonus star picked up shows at once, up to three; replay builds the same level again with no
// stars and a start time of its own, after the old level was torn down and held.
TEST(LevelScreen, StarsShowAsTheyComeAndReplayStartsTheLevelAfresh) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto clock = handClock();
        auto old = toLevel(run, 4);
        ASSERT_TRUE(old);
        std::vector<std::string> shown;
        for (int i = 0; i < 4; ++i) {
            pickUpStar();
            shown.push_back(text(old, "amount_txt"));
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "3"}));

        clock->advance(7000);
        std::weak_ptr<GameArea> oldField = old->gameArea();
        ASSERT_TRUE(run.tapButton("replay_btn"));
        EXPECT_TRUE(old->paused()) << "held while the gate closes";
        EXPECT_FALSE(running());
        EXPECT_TRUE(ApplicationFacade::getInstance().isChangingLevel) << "no loss while it is torn down";
        ASSERT_TRUE(run.waitFor("level"));
        auto screen = levelScreen();
        ASSERT_TRUE(screen);
        EXPECT_NE(screen, old);
        EXPECT_TRUE(old->formDisposed());
        EXPECT_TRUE(oldField.expired());
        EXPECT_EQ(GameEngine::instance().current_level(), 4u);
        EXPECT_EQ(LevelsManager::getInstance().currentLevelNum, 5);
        EXPECT_EQ(LevelsManager::getInstance().currentStars, 0);
        EXPECT_EQ(text(screen, "amount_txt"), "0");
        EXPECT_DOUBLE_EQ(screen->nStartTime(), clock->nowMs());
        EXPECT_FALSE(screen->paused());
        EXPECT_TRUE(running());
        EXPECT_FALSE(ApplicationFacade::getInstance().isChangingLevel);
    });
}

// Help pauses play; the time under it, a second press included, is left out of the level time; a pending
// result waits under the pop-up and comes once it has closed; a resume with nothing paused changes nothing.
TEST(LevelScreen, HelpHoldsTheLevelAndItsSpanIsLeftOutOfTheTime) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto clock = handClock();
        auto screen = toLevel(run, 1);
        ASSERT_TRUE(screen);
        auto& bus = ApplicationFacade::getInstance();
        const double start = screen->nStartTime();

        clock->advance(5000);
        LevelsManager::getInstance().currentStars = 2;
        bus.sendNotification(ApplicationFacade::LEVEL_COMPLETED, true, ApplicationFacade::WIN_DELAY);
        ASSERT_TRUE(run.tapButton("help_btn"));
        ASSERT_EQ(run.topName(), "help");
        EXPECT_TRUE(screen->paused());
        EXPECT_FALSE(running());
        clock->advance(10000);
        press(screen, "help_btn");  // a second press under the pop-up
        EXPECT_TRUE(screen->paused());
        clock->advance(10000);
        run.frames(400);
        EXPECT_EQ(run.topName(), "help") << "the result waits under the pop-up";
        EXPECT_TRUE(bus.hasPendingResult());

        ASSERT_TRUE(run.tapButton("play_btn"));
        EXPECT_TRUE(screen->paused()) << "until the pop-up has gone";
        ASSERT_TRUE(run.waitFor("level"));
        EXPECT_FALSE(screen->paused());
        EXPECT_TRUE(running());
        EXPECT_DOUBLE_EQ(screen->nStartTime(), start + 20000);
        screen->pause(false);
        EXPECT_DOUBLE_EQ(screen->nStartTime(), start + 20000) << "nothing was paused";
        clock->advance(3000);

        ASSERT_TRUE(run.waitFor("complete"));
        auto& engine = GameEngine::instance();
        EXPECT_EQ(engine.getLevelTime(0, 1), 8000u) << "5 s before help and 3 s after";
        EXPECT_EQ(engine.getLevelStars(0, 1), 2);
        ASSERT_TRUE(run.top()->formParams());
        EXPECT_EQ(run.top()->formParams()->front(), 2);
    });
}

// A result reported through the screen's play field goes to the progress engine: a win to "complete"
// with its stars and the time since the level started, a loss to "lost" with nothing kept.
TEST(LevelScreen, AResultOfThePlayFieldRoutesThroughTheProgressEngine) {
    struct Case {
        bool win;
        int stars;
        std::string form;
    };
    for (const Case& c : {Case{true, 3, "complete"}, Case{true, 0, "complete"}, Case{false, 1, "lost"}}) {
        SCOPED_TRACE(c.form + " " + std::to_string(c.stars));
        TempDir data;
        inOwnProcess([&] {
            GameRunner run(data.path());
            auto clock = handClock();
            auto screen = toLevel(run, 6);
            ASSERT_TRUE(screen);
            clock->advance(12345);
            LevelsManager::getInstance().currentStars = c.stars;
            ApplicationFacade::getInstance().sendNotification(ApplicationFacade::LEVEL_COMPLETED, c.win);
            EXPECT_FALSE(running()) << "the level is over";
            ASSERT_TRUE(run.waitFor(c.form));
            auto& engine = GameEngine::instance();
            EXPECT_EQ(engine.isLevelComplete(0, 6), c.win);
            if (c.win) {
                EXPECT_EQ(engine.getLevelTime(0, 6), 12345u);
                EXPECT_EQ(engine.getLevelStars(0, 6), c.stars);
                EXPECT_EQ(run.top()->formParams()->front(), c.stars);
            }
            EXPECT_TRUE(screen->formDisposed());
            EXPECT_FALSE(ApplicationFacade::getInstance().gameArea()) << "the run ended with the screen";
        });
    }
}

// Going back to the grid ends the level: a result that was still counting down never arrives, nothing
// is kept, the clock stands and the play field has gone.
TEST(LevelScreen, LeavingEndsTheLevelSoNoResultArrivesAfterwards) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto screen = toLevel(run, 0);
        ASSERT_TRUE(screen);
        std::weak_ptr<GameArea> field = screen->gameArea();
        LevelsManager::getInstance().currentStars = 3;
        ApplicationFacade::getInstance().sendNotification(ApplicationFacade::LEVEL_COMPLETED, true,
                                                          ApplicationFacade::WIN_DELAY);
        ASSERT_TRUE(run.tapButton("back_btn"));
        ASSERT_TRUE(run.waitFor("select_level_1"));
        run.frames(400);
        EXPECT_EQ(run.topName(), "select_level_1");
        EXPECT_FALSE(GameEngine::instance().isLevelComplete(0, 0));
        EXPECT_TRUE(field.expired());
        EXPECT_FALSE(ApplicationFacade::getInstance().gameArea());
        EXPECT_FALSE(ApplicationFacade::getInstance().hasPendingResult());
        EXPECT_FALSE(running());
        screen->completeLevel(true, 1000, 3);  // a late report to the closed screen
        run.frames(300);
        EXPECT_EQ(run.topName(), "select_level_1");
        EXPECT_FALSE(GameEngine::instance().isLevelComplete(0, 0));
    });
}

// Back, replay and help that the form manager refuses (a gate is under way) leave the level as it was:
// whole, running and not paused.
TEST(LevelScreen, ARefusedRequestLeavesTheLevelPlaying) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto screen = toLevel(run, 0);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(VelmoraGameFramework::instance().goToForm("credits"));
        ASSERT_TRUE(VelmoraGameFrameworkGatesManager::instance().active());
        for (const char* button : {"back_btn", "replay_btn"}) {
            SCOPED_TRACE(button);
            press(screen, button);
            EXPECT_FALSE(screen->paused());
            EXPECT_TRUE(running());
            EXPECT_FALSE(ApplicationFacade::getInstance().isChangingLevel);
        }
        ASSERT_TRUE(run.waitFor("credits"));
    });
}

// The walkthrough opens its video without pausing; inside a social-network canvas its button is hidden
// and takes no touches.
TEST(LevelScreen, WalkthroughOpensTheVideoAndACanvasHidesIt) {
    TempDir data;
    inOwnProcess([&] {
        std::vector<std::string> opened;
        platform::setUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GameRunner run(data.path());
        auto screen = toLevel(run, 0);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(run.tapButton("walk_btn"));
        EXPECT_EQ(opened, std::vector<std::string>{GameEngine::GAME_INTRO_VIDEO});
        EXPECT_FALSE(screen->paused());
        EXPECT_TRUE(running());
        EXPECT_TRUE(screen->getFormButtonByName("walk_btn")->visible());

        Preloader::facebookFlag() = true;
        ASSERT_TRUE(run.tapButton("replay_btn"));
        ASSERT_TRUE(run.waitFor("level"));
        auto walk = levelScreen()->getFormButtonByName("walk_btn");
        EXPECT_FALSE(walk->visible());
        EXPECT_FALSE(walk->touchable());
        Preloader::facebookFlag() = false;
    });
}

// The pause pop-up holds the level under it and silences the music; continue resumes both, restart
// plays the level again, back leads to the grid and ends the level.
TEST(LevelScreen, ThePausePopUpHoldsTheLevelAndItsMusic) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto screen = toLevel(run, 3);
        ASSERT_TRUE(screen);
        auto& framework = VelmoraGameFramework::instance();
        ASSERT_TRUE(framework.music().music());
        const double volume = framework.music().volume();
        ASSERT_GT(volume, 0);

        ASSERT_TRUE(framework.goToForm("pause"));
        EXPECT_TRUE(run.waitForSettled("pause"));
        run.screenshot("level_pause");
        EXPECT_TRUE(screen->paused());
        EXPECT_FALSE(running());
        EXPECT_EQ(framework.music().volume(), 0);
        ASSERT_TRUE(run.tapButton("continue_btn"));
        EXPECT_TRUE(run.waitFor("level"));
        EXPECT_FALSE(screen->paused());
        EXPECT_TRUE(running());
        EXPECT_EQ(framework.music().volume(), volume);

        ASSERT_TRUE(framework.goToForm("pause"));
        ASSERT_TRUE(run.waitForSettled("pause"));
        ASSERT_TRUE(run.tapButton("refrash_btn"));
        ASSERT_TRUE(run.waitFor("level"));
        auto again = levelScreen();
        ASSERT_TRUE(again);
        EXPECT_NE(again, screen);
        EXPECT_EQ(text(again, "free_txt"), "1-4");
        EXPECT_TRUE(running());

        ASSERT_TRUE(framework.goToForm("pause"));
        ASSERT_TRUE(run.waitForSettled("pause"));
        std::weak_ptr<GameArea> field = again->gameArea();
        ASSERT_TRUE(run.tapButton("back_btn"));
        ASSERT_TRUE(run.waitFor("select_level_1"));
        EXPECT_TRUE(field.expired());
        EXPECT_FALSE(running());
        EXPECT_EQ(framework.music().volume(), volume);
    });
}

}  // namespace
