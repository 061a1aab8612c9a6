/*
 * The music player is driven through fades, switches and restarts on a manual clock, with fake
 * channels showing what it did. Calls such as play take the first fade step themselves, and each
 * later step needs a tick, so step counts here are ticks plus one. Assertions pair the player's
 * own view, its status and track list, with the volume and playing state of the channel. Channels
 * are picked by their place in the list of starts, so an extra or missing start shifts the later
 * indexes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MediaFixture.h"

namespace {

using Music = VelmoraGameFrameworkMusic;

class MusicTest : public MediaFixture {};

TEST_F(MusicTest, ATrackFadesInFromItsBeginningOverTwentyTwoStepsAtTheScreensStepAndThenTheTimerStops) {
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    ASSERT_EQ(startedChannels().size(), 1u);
    auto channel = startedChannels()[0];
    EXPECT_EQ(channel->startMs, 0) << "a track always starts from its beginning";
    // The -1 passed to play reaches the channel as this large finite count.
    EXPECT_EQ(channel->loops, 1000000);
    EXPECT_NEAR(channel->volume(), 0.1, 1e-9) << "the first step runs at once";
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::FADEIN);
    EXPECT_TRUE(music().timer()->running());
    EXPECT_EQ(music().timer()->interval(), 1000.0 / 30.0);

    double previous = channel->volume();
    int ticks = 0;
    // The status is checked before ticking, so the loop ends on the step that reaches full volume
    // and ticks stays at 21.
    while (music().status("AssetMenuMusic") == Music::FADEIN && tick()) {
        ++ticks;
        EXPECT_GT(channel->volume(), previous);
        previous = channel->volume();
    }
    // Equal steps of 0.1 would arrive in ten, so the steps must shrink on the way. The 21 timer
    // periods of 33.33 ms after the first step make 700 ms.
    EXPECT_EQ(ticks + 1, 22) << "22 steps, the first immediate: about 0.7 s";
    // Exact equality is meant: the last step has to land on the target, not just come near it.
    EXPECT_EQ(channel->volume(), 1);
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::PLAYING);
    EXPECT_FALSE(music().timer()->running());
    EXPECT_FALSE(tick());
}

TEST_F(MusicTest, AnotherTrackCrossFadesAndTheSameTrackPlaysOnWithoutARestart) {
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    ticksUntilStill();
    auto menu = startedChannels()[0];

    // The same track on the next screen: one dip by a tenth and back, in the same call.
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    EXPECT_EQ(startedChannels().size(), 1u);
    EXPECT_EQ(menu->volume(), 1);
    EXPECT_TRUE(menu->playing());
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::PLAYING);

    music().play(media("AssetLevelMusic"), -1, 0.5, 1, 10);
    ASSERT_EQ(startedChannels().size(), 2u);
    auto level = startedChannels()[1];
    EXPECT_EQ(level->pan(), 0.5);
    // Each step keeps nine tenths of the volume: 1 * 0.9 * 0.9 = 0.81, where subtracting a fixed
    // tenth twice would give 0.8.
    EXPECT_NEAR(menu->volume(), 0.81, 1e-9) << "fading out, it took a step in stopAllMusic and one more";
    EXPECT_NEAR(level->volume(), 0.1, 1e-9);
    EXPECT_EQ(music().tracks(), (std::vector<std::string>{"AssetMenuMusic", "AssetLevelMusic"}));
    int ticks = 0;
    int menuEndedAt = -1;
    double menuBefore = menu->volume();
    double levelBefore = level->volume();
    while (tick()) {
        ++ticks;
        // The volume is compared only while the channel plays; the first tick that finds it
        // stopped is noted once as the end of the fade.
        if (menu->playing()) {
            EXPECT_LT(menu->volume(), menuBefore) << "tick " << ticks;
            menuBefore = menu->volume();
        } else if (menuEndedAt < 0) {
            menuEndedAt = ticks;
        }
        EXPECT_GE(level->volume(), levelBefore) << "tick " << ticks;
        levelBefore = level->volume();
    }
    // Both fades take 22 steps. The menu music had two behind it before the loop and ends at tick
    // 20; the level music had one and ends at tick 21, which also stops the timer.
    EXPECT_EQ(menuEndedAt, 20);
    EXPECT_EQ(ticks, 21);
    EXPECT_FALSE(menu->playing()) << "the old track ends at silence";
    EXPECT_EQ(menu->stops, 1);
    EXPECT_FALSE(music().status("AssetMenuMusic"));
    EXPECT_EQ(level->volume(), 1);
    EXPECT_EQ(music().tracks(), std::vector<std::string>{"AssetLevelMusic"});

    // A track turned back while fading out goes on from where it is.
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    tick();
    tick();
    const double levelAt = level->volume();
    music().play(media("AssetLevelMusic"), -1, 0, 1, 10);
    // The three are the first menu channel, the level channel and a second menu channel, needed
    // because the first had ended.
    EXPECT_EQ(startedChannels().size(), 3u) << "no new channel for the level music";
    EXPECT_EQ(music().status("AssetLevelMusic"), Music::FADEIN);
    // At the same nine-tenths pace levelAt is near 0.66. A fade restarted from silence would sit
    // near 0.1 and fail, while a small further dip is allowed.
    EXPECT_GT(level->volume(), levelAt - 0.2);
}

TEST_F(MusicTest, StopAndMissingSounds) {
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    ticksUntilStill();
    auto menu = startedChannels()[0];
    music().stop("AssetMenuMusic");
    EXPECT_FALSE(menu->playing()) << "a track at its volume ends at once";
    EXPECT_TRUE(music().tracks().empty());

    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    ticksUntilStill();
    // Index 1, because stop() dropped the track and playing it again had to open a second channel.
    auto again = startedChannels()[1];
    lines.clear();
    music().play(nullptr, -1, 0, 1, 10);
    EXPECT_TRUE(logged("Warning. Music 'null' is not exist"));
    // A null sound starts nothing but still sends the current track into its fade-out, so a screen
    // whose music is missing does not keep the last screen's.
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::FADEOUT);
    ticksUntilStill();
    EXPECT_FALSE(again->playing()) << "the old music faded out";

    // No free channel: nothing is kept.
    music().play(std::make_shared<FakeMedia>("AssetBusy", true), -1, 0, 1, 10);
    // The earlier track has already faded away, so an empty list shows that the refused one was
    // not filed either.
    EXPECT_TRUE(music().tracks().empty());
}

TEST_F(MusicTest, TheSwitchSilencesAtOnceAndFadesBackInAndPauseWorksOnlyWhileItIsOn) {
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    ticksUntilStill();
    auto channel = startedChannels()[0];

    music().setMusic(false);
    EXPECT_EQ(channel->volume(), 0);
    // The track stays filed with its channel while silent. That is why switching on again can fade
    // in this same channel without a new play.
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::STOPED);
    EXPECT_FALSE(music().timer()->running());
    EXPECT_EQ(VelmoraGameFramework::instance().getLocalStore("music"), nlohmann::json(false));
    music().activate(true);
    EXPECT_EQ(channel->volume(), 0) << "resuming does nothing while the switch is off";

    music().setMusic(true);
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::FADEIN);
    // The added one is the step that setMusic(true) takes before the first tick, as play does.
    EXPECT_EQ(ticksUntilStill() + 1, 22);
    EXPECT_EQ(channel->volume(), 1);
    EXPECT_EQ(VelmoraGameFramework::instance().getLocalStore("music"), nlohmann::json(true));

    music().activate(false);
    EXPECT_EQ(channel->volume(), 0) << "a pause is silent at once";
    // A pause leaves the switch, and so the player's setting, as it was; it is separate from
    // turning the music off.
    EXPECT_TRUE(music().music());
    music().activate(true);
    EXPECT_EQ(ticksUntilStill() + 1, 22);
    EXPECT_EQ(channel->volume(), 1);

    // Off while fading in: the fade ends silent.
    music().play(media("AssetLevelMusic"), -1, 0, 1, 10);
    music().setMusic(false);
    // The ticks also let the menu music finish the fade-out that the new track began.
    ticksUntilStill();
    EXPECT_EQ(startedChannels()[1]->volume(), 0);
    EXPECT_EQ(music().status("AssetLevelMusic"), Music::STOPED);
}

TEST_F(MusicTest, BothSwitchesSurviveARestart) {
    struct Case {
        std::optional<nlohmann::json> stored;  // what the store holds at launch
        bool music, sound;                     // the switches read
    };
    // The absent case has to come first: every pass leaves both keys written, and relaunch keeps
    // the data folder. A number is no Boolean either, so a stored 0 reads as on, not off.
    const Case cases[] = {
        {std::nullopt, true, true},         {nlohmann::json(false), false, false},
        {nlohmann::json(true), true, true}, {nlohmann::json("off"), true, true},  // not a Boolean: on
        {nlohmann::json(0), true, true},
    };
    for (const Case& c : cases) {
        relaunch();
        if (c.stored) {
            VelmoraGameFramework::instance().setLocalStore("music", *c.stored);
            VelmoraGameFramework::instance().setLocalStore("sound", *c.stored);
        }
        // The first relaunch gives a store to write the case into; this one makes new players that
        // must read it from there.
        relaunch();
        auto& store = VelmoraGameFramework::instance();
        EXPECT_EQ(music().music(), c.music) << (c.stored ? c.stored->dump() : "absent");
        EXPECT_EQ(sound().sound(), c.sound) << (c.stored ? c.stored->dump() : "absent");
        // An unusable value is replaced as well as ignored: after "off" has been read, the store
        // holds true.
        EXPECT_EQ(store.getLocalStore("music"), nlohmann::json(c.music)) << "written back at once";
        EXPECT_EQ(store.getLocalStore("sound"), nlohmann::json(c.sound));
    }

    music().setMusic(false);
    sound().setSound(false);
    relaunch();
    EXPECT_FALSE(music().music());
    EXPECT_FALSE(sound().sound());
    music().play(media("AssetMenuMusic"), -1, 0, 1, 10);
    // With the switch off, play still opens a channel and files the track, silent.
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::STOPED);
    EXPECT_EQ(startedChannels().back()->volume(), 0);
}

}  // namespace
