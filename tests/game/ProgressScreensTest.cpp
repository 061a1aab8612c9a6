#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Preloader.h"
#include "game/GameRunner.h"
#include "game/forms/GameAdsForm.h"
#include "game/forms/GameCreditsForm.h"
#include "game/forms/GameHelp.h"
#include "game/forms/GameHelpForm.h"
#include "game/forms/GameLevelForm.h"
#include "game/forms/GameSelectLevelEngine.h"
#include "game/forms/GameSelectLevelForm.h"
#include "game/forms/GameSelectLevelItem.h"
#include "game/forms/GameSettingsForm.h"
#include "game/games/GameEngine.h"
#include "game/games/GameServices.h"
#include "game/games/LevelStructure.h"
#include "platform/runtime/UrlOpener.h"
#include "support/TempDir.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/media/VelmoraGameFrameworkMusic.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"
#include "tavril/ui/VelmoraGameToggleSwitche2.h"
#include "view/GameArea.h"

namespace {

namespace display = platform::display;

std::shared_ptr<GameSelectLevelItem> gridItem(GameRunner& run, std::uint32_t level) {
    auto grid = std::dynamic_pointer_cast<GameSelectLevelForm>(run.top());
    if (!grid || !grid->engine())
        return nullptr;
    for (const auto& item : grid->engine()->items())
        if (item->level() == level)
            return item;
    return nullptr;
}

std::string text(GameRunner& run, const std::string& name) {
    auto field = run.top() ? run.top()->getFormTextFieldByName(name) : nullptr;
    return field ? field->text() : "<none>";
}

// The level's end as the play field reports it to its host, the level screen on top.
void finishLevel(GameRunner& run, bool win, double levelTimeMs, unsigned stars) {
    auto level = std::dynamic_pointer_cast<GameLevelForm>(run.top());
    ASSERT_TRUE(level && level->gameArea());
    auto host = level->gameArea()->host();
    ASSERT_TRUE(host);
    host->completeLevel(win, levelTimeMs, stars);
}

// From the start of the program to the level grid of the first house, through the menus by touch.
void toFirstGrid(GameRunner& run) {
    ASSERT_TRUE(run.started()) << run.errors();
    ASSERT_TRUE(run.waitFor("intro"));
    ASSERT_TRUE(run.tapButton("next_btn"));
    ASSERT_TRUE(run.waitForSettled("main_menu"));  // the buttons spring into place
    ASSERT_TRUE(run.tapButton("play_btn"));
    ASSERT_TRUE(run.waitFor("select_type"));
    ASSERT_TRUE(run.tapButton("play_mode_1_btn"));
    ASSERT_TRUE(run.waitFor("select_level_1"));
}

// Start, reach a level through the menus, win it, see the win screen, go back to the grid and find the
// stars and the time there; then start the program again on the same data and find them again.
TEST(ProgressScreens, AWonLevelShowsItsStarsAndTimeInTheGridAlsoAfterARestart) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        toFirstGrid(run);
        EXPECT_EQ(text(run, "stars_txt"), "0/75");
        auto first = gridItem(run, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->picture()->currentFrame(), GameSelectLevelItem::STATUS_NOT_PLAYED);
        EXPECT_EQ(first->number()->text(), "01");
        EXPECT_EQ(gridItem(run, 24)->number()->text(), "25");
        run.tap(*first->picture());
        ASSERT_TRUE(run.waitFor("level"));
        auto& engine = GameEngine::instance();
        EXPECT_EQ(engine.current_pack(), 0u);
        EXPECT_EQ(engine.current_level(), 0u);

        // The level's end, as the gameplay core reports it: won in 42 s with two stars.
        finishLevel(run, true, 42000, 2);
        ASSERT_TRUE(run.waitFor("complete"));
        auto complete = run.top();
        auto filled = [&](int k) {
            auto star = complete->getFormMovieByName("star" + std::to_string(k));
            return star && star->currentFrame() == star->numFrames() - 1;
        };
        ASSERT_TRUE(run.waitUntil([&] { return filled(1) && filled(2); }, "the two earned stars to fill"));
        run.frames(60);
        run.screenshot("complete_two_stars");
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            auto star = complete->getFormMovieByName("star" + std::to_string(k));
            ASSERT_TRUE(star);
            if (k <= 2)
                EXPECT_EQ(star->currentFrame(), star->numFrames() - 1) << "an earned star filled and stays";
            else
                EXPECT_EQ(star->currentFrame(), 0) << "the third stays empty";
        }
        ASSERT_TRUE(run.tapButton("back_btn"));
        ASSERT_TRUE(run.waitFor("select_level_1"));
        EXPECT_EQ(text(run, "stars_txt"), "2/75");
        ASSERT_TRUE(gridItem(run, 0));
        EXPECT_EQ(gridItem(run, 0)->picture()->currentFrame(), GameSelectLevelItem::STATUS_STARS_2);
        EXPECT_EQ(gridItem(run, 0)->time()->text(), "0:42.0");
        EXPECT_EQ(gridItem(run, 1)->picture()->currentFrame(), GameSelectLevelItem::STATUS_NOT_PLAYED);
        EXPECT_EQ(gridItem(run, 1)->time()->text(), "");
        run.screenshot("grid_after_a_win");
    });
    inOwnProcess([&] {
        GameRunner run(data.path());
        ASSERT_TRUE(run.started()) << run.errors();
        ASSERT_TRUE(run.waitFor("intro"));
        ASSERT_TRUE(run.tapButton("back_btn"));
        ASSERT_TRUE(run.waitForSettled("main_menu"));
        ASSERT_TRUE(run.tapButton("play_btn"));
        ASSERT_TRUE(run.waitFor("select_type"));
        EXPECT_EQ(text(run, "stars_txt"), "2/225");
        ASSERT_TRUE(run.tapButton("play_mode_1_btn"));
        ASSERT_TRUE(run.waitFor("select_level_1"));
        EXPECT_EQ(text(run, "stars_txt"), "2/75");
        ASSERT_TRUE(gridItem(run, 0));
        EXPECT_EQ(gridItem(run, 0)->picture()->currentFrame(), GameSelectLevelItem::STATUS_STARS_2);
        EXPECT_EQ(gridItem(run, 0)->time()->text(), "0:42.0");
    });
}

// A level is chosen when the touch that began on it ends, also after sliding off it; until then nothing
// is chosen.
TEST(ProgressScreens, ALevelIsChosenWhenItsTouchEnds) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        toFirstGrid(run);
        const auto bounds = gridItem(run, 7)->picture()->getBounds(nullptr);
        const float x = bounds.x + bounds.width / 2;
        const float y = bounds.y + bounds.height / 2;
        run.pressAt(x, y);
        run.moveTo(x + 200, y + 300);
        run.frames(30);
        EXPECT_EQ(run.topName(), "select_level_1");
        EXPECT_FALSE(VelmoraGameFrameworkGatesManager::instance().active()) << "nothing chosen yet";
        run.releaseAt(x + 200, y + 300);
        ASSERT_TRUE(run.waitFor("level"));
        EXPECT_EQ(GameEngine::instance().current_level(), 7u);
    });
}

// A loss opens "lost" and stores nothing; replay plays the same level again.
TEST(ProgressScreens, ALossOpensTheLossScreenAndReplayPlaysTheLevelAgain) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        toFirstGrid(run);
        run.tap(*gridItem(run, 6)->picture());
        ASSERT_TRUE(run.waitFor("level"));
        auto& engine = GameEngine::instance();
        finishLevel(run, false, 5000, 1);
        ASSERT_TRUE(run.waitFor("lost"));
        EXPECT_FALSE(engine.isLevelComplete(0, 6));
        ASSERT_TRUE(run.waitForButton("replay_btn"));
        ASSERT_TRUE(run.tapButton("replay_btn"));
        ASSERT_TRUE(run.waitFor("level"));
        EXPECT_EQ(engine.current_level(), 6u);
        finishLevel(run, false, 5000, 1);
        ASSERT_TRUE(run.waitFor("lost"));
        ASSERT_TRUE(run.tapButton("back_btn"));
        ASSERT_TRUE(run.waitFor("select_level_1"));
        EXPECT_EQ(gridItem(run, 6)->picture()->currentFrame(), GameSelectLevelItem::STATUS_NOT_PLAYED);
    });
}

// Continue leads to the next level of the house; after the last level of a house to the mode selection,
// after the last house's to the outro and from there to the cross-promotion screen; a second press does
// nothing.
TEST(ProgressScreens, ContinueAfterAWinLeadsOnAsTheHousesGo) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        toFirstGrid(run);
        auto& engine = GameEngine::instance();
        run.tap(*gridItem(run, 3)->picture());
        ASSERT_TRUE(run.waitFor("level"));
        finishLevel(run, true, 30000, 3);
        ASSERT_TRUE(run.waitFor("complete"));
        ASSERT_TRUE(run.tapButton("continue_btn"));
        ASSERT_TRUE(run.tapButton("continue_btn"));
        ASSERT_TRUE(run.waitFor("level"));
        EXPECT_EQ(engine.current_level(), 4u) << "the next level, once";

        engine.setCurrent_level(24);
        finishLevel(run, true, 30000, 3);
        ASSERT_TRUE(run.waitFor("complete"));
        ASSERT_TRUE(run.tapButton("continue_btn"));
        ASSERT_TRUE(run.waitFor("select_type"));
        EXPECT_EQ(engine.current_level(), 24u) << "unchanged after a house's last level";

        ASSERT_TRUE(run.tapButton("play_mode_3_btn"));
        ASSERT_TRUE(run.waitFor("select_level_3"));
        EXPECT_EQ(engine.current_pack(), 2u);
        run.tap(*gridItem(run, 24)->picture());
        ASSERT_TRUE(run.waitFor("level"));
        finishLevel(run, true, 30000, 1);
        ASSERT_TRUE(run.waitFor("complete"));
        ASSERT_TRUE(run.tapButton("continue_btn"));
        ASSERT_TRUE(run.waitFor("outro"));
        ASSERT_TRUE(run.waitFor("ads", 1400)) << "the outro scrolls, then leads on by itself";
        ASSERT_TRUE(run.tapButton("next_btn"));
        ASSERT_TRUE(run.waitFor("select_type"));
        EXPECT_EQ(text(run, "stars_txt"), "7/225");
    });
}

// A continue request that the form manager refuses (a gate is under way) keeps the level and the button:
// replay still plays the won level, and continue works once the gate has gone.
TEST(ProgressScreens, ARefusedContinueChangesNothing) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        toFirstGrid(run);
        auto& engine = GameEngine::instance();
        run.tap(*gridItem(run, 0)->picture());
        ASSERT_TRUE(run.waitFor("level"));
        finishLevel(run, true, 20000, 1);
        // The win screen is made when the gate covers the level; its gate is still opening then.
        ASSERT_TRUE(
            run.waitUntil([&] { return run.topName() == "complete"; }, "the win screen under its gate"));
        ASSERT_TRUE(VelmoraGameFrameworkGatesManager::instance().active());
        auto continueButton = run.top()->getFormButtonByName("continue_btn");
        display::Event press(display::Event::TRIGGERED, true);
        continueButton->dispatchEvent(press);
        EXPECT_EQ(engine.current_level(), 0u) << "the refused request left the level";
        ASSERT_TRUE(run.waitFor("complete"));
        ASSERT_TRUE(run.tapButton("continue_btn"));
        ASSERT_TRUE(run.waitFor("level"));
        EXPECT_EQ(engine.current_level(), 1u) << "continue still works";
    });
}

// The settings pop-up over the menu: the music and sound switches and the rating are kept across a
// restart; the language turns ENG, UKR, RUS and back.
TEST(ProgressScreens, SettingsSwitchesAndRatingSurviveARestart) {
    TempDir data;
    auto toSettings = [](GameRunner& run) -> std::shared_ptr<GameSettingsForm> {
        EXPECT_TRUE(run.started()) << run.errors();
        EXPECT_TRUE(run.waitFor("intro"));
        run.tapButton("next_btn");
        EXPECT_TRUE(run.waitForSettled("main_menu"));
        run.tapButton("settings_btn");
        // The switches are built two frames after the pop-up, then it scales in.
        EXPECT_TRUE(run.waitUntil(
            [&] {
                auto settings = std::dynamic_pointer_cast<GameSettingsForm>(run.top());
                return settings && settings->musicSwitch() && settings->soundSwitch();
            },
            "the settings pop-up's switches"));
        EXPECT_TRUE(run.waitForSettled("settings"));
        return std::dynamic_pointer_cast<GameSettingsForm>(run.top());
    };
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto settings = toSettings(run);
        ASSERT_TRUE(settings);
        auto& framework = VelmoraGameFramework::instance();
        ASSERT_TRUE(framework.music().music());
        ASSERT_TRUE(framework.sound().sound());
        ASSERT_TRUE(settings->musicSwitch() && settings->musicSwitch()->onButton());
        run.tap(*settings->musicSwitch()->onButton());
        run.tap(*settings->soundSwitch()->onButton());
        EXPECT_FALSE(framework.music().music());
        EXPECT_FALSE(framework.sound().sound());

        auto star3 = settings->getFormMovieByName("star3");
        run.tap(*star3);
        EXPECT_EQ(GameEngine::instance().rating(), 3u);
        EXPECT_EQ(settings->getFormMovieByName("star3")->currentFrame(), 1);
        EXPECT_EQ(settings->getFormMovieByName("star4")->currentFrame(), 0);

        auto language = settings->getFormButtonByName("language_btn");
        EXPECT_EQ(language->text(), "English");
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            run.tap(*language);
            names.push_back(language->text());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Українська", "Русский", "English"}));
        EXPECT_EQ(settings->getFormTextFieldByName("ver")->text(), "ver:1.0.4");
        ASSERT_TRUE(run.tapButton("close_btn"));
        EXPECT_TRUE(run.waitFor("main_menu"));
    });
    inOwnProcess([&] {
        GameRunner run(data.path());
        auto settings = toSettings(run);
        ASSERT_TRUE(settings);
        auto& framework = VelmoraGameFramework::instance();
        EXPECT_FALSE(framework.music().music());
        EXPECT_FALSE(framework.sound().sound());
        EXPECT_FALSE(settings->musicSwitch()->selected()) << "the switch shows the kept state";
        EXPECT_EQ(GameEngine::instance().rating(), 3u);
        EXPECT_EQ(settings->getFormMovieByName("star3")->currentFrame(), 1);
    });
}

// The help pop-up opens on the page it is given, counts its pages and wraps both ways; the level's
// hint pictures come from the hint template of the level's help.
TEST(ProgressScreens, HelpPagesWrapAndStartWhereAsked) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        toFirstGrid(run);
        struct Case {
            FormParams params;
            std::string text;
        };
        const Case cases[] = {
            {{0}, "1/15"}, {{3}, "3/15"}, {{"page"}, "1/15"}, {{40}, "15/15"}, {{-2}, "1/15"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            VelmoraGameFramework::instance().goToForm("help", c.params);
            ASSERT_TRUE(run.waitForSettled("help"));
            auto help = std::dynamic_pointer_cast<GameHelpForm>(run.top());
            ASSERT_TRUE(help);
            EXPECT_EQ(help->getFormTextFieldByName("txt")->text(), c.text);
            if (c.text == "1/15") {
                run.tapButton("prev_btn");
                EXPECT_EQ(help->getFormTextFieldByName("txt")->text(), "15/15");
                run.tapButton("next_btn");
                run.tapButton("next_btn");
                EXPECT_EQ(help->getFormTextFieldByName("txt")->text(), "2/15");
            }
            ASSERT_TRUE(run.tapButton("play_btn"));
            EXPECT_TRUE(run.waitUntil([&] { return help->formDisposed(); }, "the help pop-up to close"));
            EXPECT_EQ(run.topName(), "select_level_1");
        }
    });
}

// The screens' links open their pages on the desktop (the phone and tablet road, neither Android nor iOS);
// inside a social-network canvas the screens hide what leads off the portal and close up the rest.
TEST(ProgressScreens, LinksOpenTheirPagesAndACanvasHidesWhatLeadsAway) {
    TempDir data;
    inOwnProcess([&] {
        std::vector<std::string> opened;
        platform::setUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GameRunner run(data.path());
        ASSERT_TRUE(run.started()) << run.errors();
        ASSERT_TRUE(run.waitFor("intro"));
        auto& framework = VelmoraGameFramework::instance();
        auto open = [&](const std::string& name) {
            framework.goToForm(name);
            EXPECT_TRUE(run.waitForSettled(name));
        };
        auto pressed = [&](const std::string& button) {
            opened.clear();
            EXPECT_TRUE(run.tapButton(button)) << button;
            return opened;
        };
        using Urls = std::vector<std::string>;
        open("main_menu");
        EXPECT_EQ(pressed("moregames_btn"), Urls{GameEngine::IOS_STORE_URL});
        EXPECT_EQ(pressed("topscore_btn"), Urls{}) << "Game Center only on iOS";
        open("ads");
        EXPECT_EQ(pressed("b3"), Urls{GameAdsForm::products()[2].web});
        EXPECT_NE(std::string(GameAdsForm::products()[2].web).find("utm_source=promo&utm_medium=game"),
                  std::string::npos);
        open("credits");
        EXPECT_EQ(pressed("link3_btn"), Urls{GameCreditsForm::PHYSICS_URL});
        GameEngine::instance().completeLevel(false);
        EXPECT_TRUE(run.waitFor("lost"));
        EXPECT_EQ(pressed("more_games_btn"), Urls{GameEngine::IOS_STORE_URL});

        Preloader::facebookFlag() = true;
        open("main_menu");
        for (const char* hidden : {"moregames_btn", "topscore_btn", "medals_btn"}) {
            SCOPED_TRACE(hidden);
            auto button = run.top()->getFormButtonByName(hidden);
            EXPECT_FALSE(button->visible());
            EXPECT_FALSE(button->touchable());
        }
        EXPECT_TRUE(run.top()->getFormButtonByName("play_btn")->visible());
        open("credits");
        EXPECT_EQ(pressed("link1_btn"), Urls{}) << "inert in a canvas";
        GameEngine::instance().completeLevel(false);
        EXPECT_TRUE(run.waitFor("lost"));
        auto lost = run.top();
        EXPECT_FALSE(lost->getFormButtonByName("more_games_btn")->visible());
        // The template's replay and back buttons, and where the canvas puts them: closed up to the middle.
        auto tpl = lost->virtualTemplate();
        auto back = lost->getFormButtonByName("back_btn");
        auto replay = lost->getFormButtonByName("replay_btn");
        const float backX = std::round(static_cast<float>(tpl->getChildrenByName("back_btn")->dxX()));
        const float replayX =
            std::round(static_cast<float>(tpl->getChildrenByName("replay_btn")->dxX())) + replay->pivotX();
        const float d = std::floor((replayX - backX) / 2 + 0.5f) - 20;
        EXPECT_FLOAT_EQ(back->x(), backX + d);
        EXPECT_FLOAT_EQ(replay->x(), replayX + d);
        Preloader::facebookFlag() = false;
    });
}

// The level's hint pictures fade in after their pause and out after their show time, counted in display
// frames; a level without help shows none, and nothing of them runs on once disposed.
TEST(ProgressScreens, HintPicturesFollowTheirLevelsSchedule) {
    TempDir data;
    inOwnProcess([&] {
        GameRunner run(data.path());
        ASSERT_TRUE(run.started()) << run.errors();
        ASSERT_TRUE(run.waitFor("intro"));
        struct Case {
            int index, pause, show;
            std::vector<std::pair<int, float>> alphaAt;  // frame from the start, alpha
        };
        const Case cases[] = {
            {1, 50, 150, {{1, 0}, {45, 0}, {85, 1}, {195, 1}, {235, 0}}},
            {3, 200, 150, {{150, 0}, {235, 1}, {345, 1}, {385, 0}}},
            {5, 0, 150, {{1, 1}, {145, 1}, {185, 0}}},
            {9, 0, 0, {{1, 1}, {400, 1}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.index);
            pugi::xml_document doc;
            doc.load_string(("<level><help_index>" + std::to_string(c.index) + "</help_index><help_pause>" +
                             std::to_string(c.pause) + "</help_pause><help_show>" + std::to_string(c.show) +
                             "</help_show></level>")
                                .c_str());
            auto container = std::make_shared<display::Sprite>();
            container->addChild(std::make_shared<display::Sprite>());
            run.game().displayLayer()->stage()->addChild(container);
            GameHelp help(container, LevelStructure(doc.child("level")));
            ASSERT_EQ(help.pictures().size(), 1u);
            const auto& picture = help.pictures().front();
            EXPECT_EQ(picture->name(), "help_card");
            EXPECT_EQ(container->getChildAt(1), picture.get()) << "just above the container's first child";
            EXPECT_FLOAT_EQ(picture->x(), 248);
            int frame = 0;
            for (const auto& [at, alpha] : c.alphaAt) {
                run.frames(at - frame);
                frame = at;
                EXPECT_NEAR(picture->alpha(), alpha, 0.02) << "at frame " << at;
            }
            help.dispose();
            EXPECT_EQ(container->numChildren(), 1);
            run.frames(300);  // pending fades do nothing now
            container->removeFromParent(true);
        }
        pugi::xml_document none;
        none.load_string("<level><help_index>0</help_index></level>");
        auto container = std::make_shared<display::Sprite>();
        GameHelp help(container, LevelStructure(none.child("level")));
        EXPECT_TRUE(help.pictures().empty());
    });
}

}  // namespace
