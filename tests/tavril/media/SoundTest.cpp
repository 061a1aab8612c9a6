/*
 * Sound effects are played under keys on fake channels, covering replay, looping, the on/off
 * switch and return from the background. The player files each effect by key, and its channel's
 * end signal leads back to that entry, which is then dropped for a one-shot or started afresh for
 * a loop. Tests follow this through the key list, the class filed under a key and the shared list
 * of started channels. Restarting by class name relies on a depositary that can supply the sound
 * again, so the background test adds one first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MediaFixture.h"
#include "tavril/extensions/VelmoraIAdsModule.h"

namespace {

using Sound = VelmoraGameFrameworkSound;

class SoundTest : public MediaFixture {
  public:
    // The depositary manager with a library that knows every "Asset..." name.
    void withLibrary() {
        manager().add(VelmoraDepositaryType::of<FakeLibrary>("FakeLibrary"));
        displayFrame();
        // A failed ASSERT leaves this helper alone, not the test that called it.
        ASSERT_FALSE(manager().busy());
    }
    static std::shared_ptr<FakeChannel> fake(const std::string& key) {
        // Null when nothing is filed under the key, since casting an empty pointer gives an empty
        // one.
        return std::dynamic_pointer_cast<FakeChannel>(sound().channel(key));
    }
};

TEST_F(SoundTest, KeyedPlayReplayLoopAndStop) {
    struct Step {
        const char* what;
        const char* sound;  // class name, or null for no sound object
        const char* key;
        double volume;
        bool loop;
        bool started;            // what play answers
        std::size_t channels;    // channels started so far
        const char* classFiled;  // the class filed under the key afterwards, or null
    };
    // The steps build on each other, so their order matters. In the second, play answers false
    // because the running channel is kept, yet the new class and volume are taken over: the key
    // then names AssetSoundGateClose while the first channel plays on.
    const Step steps[] = {
        {"a keyed play starts", "AssetSoundGateOpen", "gate2", 0.8, false, true, 1, "AssetSoundGateOpen"},
        {"the same key and loop flag goes on", "AssetSoundGateClose", "gate2", 0.5, false, false, 1,
         "AssetSoundGateClose"},
        {"another loop flag restarts at the position", "AssetSoundGateClose", "gate2", 0.5, true, true, 2,
         "AssetSoundGateClose"},
        {"a loop under its own key", "AssetSound13", "pipe", 1, true, true, 3, "AssetSound13"},
        {"a missing sound object", nullptr, "other", 1, false, false, 3, nullptr},
    };
    std::shared_ptr<FakeChannel> first;
    for (const Step& s : steps) {
        if (first)
            first->position = 250;
        auto object = s.sound ? media(s.sound) : nullptr;
        EXPECT_EQ(sound().play(object, s.key, 0.25, s.volume, s.loop), s.started) << s.what;
        EXPECT_EQ(startedChannels().size(), s.channels) << s.what;
        if (s.classFiled)
            EXPECT_EQ(sound().className(s.key), s.classFiled) << s.what;
        else
            EXPECT_FALSE(sound().className(s.key)) << s.what;
        if (!first)
            first = startedChannels()[0];
    }
    EXPECT_EQ(first->volume(), 0.5) << "the running sound took the new volume";
    EXPECT_FALSE(first->playing()) << "and was stopped when the loop flag changed";
    auto restarted = startedChannels()[1];
    // The restart took over the position of the channel it replaced, 250 ms, not the start of the
    // sound.
    EXPECT_EQ(restarted->startMs, 250);
    EXPECT_EQ(restarted->loops, Sound::LOOPS);
    EXPECT_EQ(restarted->pan(), 0.25);
    EXPECT_EQ(startedChannels()[0]->loops, 0) << "a one-shot plays once";
    EXPECT_TRUE(logged("Warning. Music 'null' is not exist"));

    sound().stop("pipe");
    EXPECT_FALSE(startedChannels()[2]->playing());
    EXPECT_FALSE(sound().channel("pipe"));
    startedChannels()[2]->finish();  // a late end of a stopped channel changes nothing
    EXPECT_FALSE(sound().channel("pipe"));
    sound().stopAllSounds();
    EXPECT_TRUE(sound().keys().empty());
    EXPECT_FALSE(restarted->playing());

    EXPECT_FALSE(sound().play(std::make_shared<FakeMedia>("AssetBusy", true), "busy"));
    // The key list was emptied just above, so any entry here would come from the refused play.
    EXPECT_TRUE(sound().keys().empty()) << "no channel: nothing filed";
}

TEST_F(SoundTest, EffectsWithoutAKeyNeverShareOne) {
    // Two classes alternate over 50 plays, so keys made from the class name would leave two
    // entries instead of 50.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(sound().play(media(i % 2 ? "AssetSound01" : "AssetSound02"))) << i;
    EXPECT_EQ(sound().keys().size(), 50u);
    EXPECT_EQ(startedChannels().size(), 50u);
    for (const auto& channel : startedChannels()) EXPECT_TRUE(channel->playing());
    startedChannels()[3]->finish();
    EXPECT_EQ(sound().keys().size(), 49u) << "a one-shot that ended is forgotten";
}

TEST_F(SoundTest, WithTheSwitchOffNothingIsHeardAndALoopBecomesAudibleWhenItIsTurnedOn) {
    sound().setSound(false);
    EXPECT_EQ(VelmoraGameFramework::instance().getLocalStore("sound"), nlohmann::json(false));
    // Play answers true even with the switch off: the channel runs at volume 0, and its own 0.7 is
    // remembered for later.
    EXPECT_TRUE(sound().play(media("AssetSound13"), "pipe", 0, 0.7, true));
    EXPECT_TRUE(sound().play(media("AssetSoundClick")));
    for (const auto& channel : startedChannels()) EXPECT_EQ(channel->volume(), 0);
    sound().setVolume(0.5);
    EXPECT_EQ(fake("pipe")->volume(), 0) << "the volume waits for the switch";
    sound().setSound(true);
    // The effect's own volume times the general one: 0.7 * 0.5 = 0.35.
    EXPECT_NEAR(fake("pipe")->volume(), 0.35, 1e-9);
    EXPECT_EQ(VelmoraGameFramework::instance().getLocalStore("sound"), nlohmann::json(true));
}

TEST_F(SoundTest, ReturningFromTheBackgroundRestartsEveryEffectFromItsBeginning) {
    withLibrary();
    // The start positions 120 and 40 differ from zero, so the check for 0 after the return can
    // tell a fresh start from a repeat of the original call.
    sound().play(media("AssetSound13"), "pipe", -0.5, 0.6, true, 120);
    sound().play(media("AssetSoundGateOpen"), "gate21", 0, 1, false, 40);
    auto pipe = fake("pipe");
    auto gate = fake("gate21");
    sound().activate(false);
    EXPECT_FALSE(pipe->playing());
    EXPECT_FALSE(gate->playing());
    // The pipe was played first but is listed second, so the keys do not come in order of play.
    EXPECT_EQ(sound().keys(), (std::vector<std::string>{"gate21", "pipe"})) << "the effects stay filed";

    sound().activate(true);
    // Two original channels and two new ones: stopped channels are replaced, not resumed.
    ASSERT_EQ(startedChannels().size(), 4u);
    for (const char* key : {"pipe", "gate21"}) {
        auto fresh = fake(key);
        ASSERT_NE(fresh, nullptr) << key;
        EXPECT_EQ(fresh->startMs, 0) << key << " starts from its beginning";
        EXPECT_TRUE(fresh->playing()) << key;
    }
    EXPECT_EQ(fake("pipe")->className, "AssetSound13");
    EXPECT_EQ(fake("pipe")->loops, Sound::LOOPS);
    EXPECT_EQ(fake("pipe")->pan(), -0.5);
    EXPECT_NEAR(fake("pipe")->volume(), 0.6, 1e-9);
    EXPECT_EQ(fake("gate21")->loops, 0);

    // The end of a looping channel fetches a fresh sound and plays on under the same key.
    auto before = fake("pipe");
    before->finish();
    ASSERT_NE(fake("pipe"), nullptr);
    EXPECT_NE(fake("pipe"), before);
    EXPECT_EQ(fake("pipe")->className, "AssetSound13");

    // An interstitial advertisement pauses and resumes the effects the same way.
    auto& iads = VelmoraGameFrameworkAddons::instance().iadsadobe();
    iads.dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_BEGIN);
    EXPECT_FALSE(fake("pipe")->playing());
    const auto paused = startedChannels().size();
    iads.dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_FINISHED);
    // Counted from the pause, both effects start again. The gate is a one-shot, but it was cut off
    // before its end and so is still filed.
    EXPECT_EQ(startedChannels().size(), paused + 2);
    EXPECT_TRUE(fake("pipe")->playing());
}

}  // namespace
