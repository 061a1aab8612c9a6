#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "platform/sound/OggTone.h"
#include "platform/sound/OutputMeter.h"
#include "platform/sound/SoundSystem.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

using Music = VelmoraGameFrameworkMusic;
using Library = VelmoraGameFrameworkAbstractMediaDepositary;

// The music player over the real sound system (SDL's dummy audio device) and a sound library whose two
// tracks are long enough to be streamed: the menu music sounds on the left only, the level music on the
// right only, so that what the mixer sends out tells the two apart.
class StreamedMusicTest : public MediaFixture {
  public:
    void SetUp() override {
        MediaFixture::SetUp();
        // A sound system of this test's clock.
        Library::setSoundSystem(nullptr);
        system_ = Library::soundSystem();
        ASSERT_TRUE(system_->available()) << "the dummy audio driver must open";
        Mix_SetPostMix(&OutputMeter::callback, &meter_);
        const auto snd = root_ / "package" / "dep" / "snd";
        std::filesystem::create_directories(snd);
        writeOggTone(snd / "menu.ogg", kSeconds, 2, 0.5, 0);
        writeOggTone(snd / "level.ogg", kSeconds, 2, 0, 0.5);
        write("dep/snd/media.json", R"({"AssetMenuMusic": "menu.ogg", "AssetLevelMusic": "level.ogg"})");
        library_ = std::make_unique<Library>("depositary_media", "dep/snd/media.json");
        ASSERT_TRUE(runUntil([&] { return library_->completed(); }));
    }
    void TearDown() override {
        resetAssets();  // the music stops its tracks
        library_.reset();
        Mix_SetPostMix(nullptr, nullptr);
        Library::setSoundSystem(nullptr);
        system_.reset();
        MediaFixture::TearDown();
    }

    static constexpr double kSeconds = platform::SoundSystem::kStreamLongerThanSeconds + 1;
    std::shared_ptr<platform::SoundSystem> system_;
    std::unique_ptr<Library> library_;
    OutputMeter meter_;
};

TEST_F(StreamedMusicTest, MusicStreamsLoopAndCrossFadeAsBefore) {
    auto menu = library_->getMedia("AssetMenuMusic");
    ASSERT_TRUE(menu);
    EXPECT_NEAR(menu->durationMs(), kSeconds * 1000, 1);

    music().play(menu, -1, 0, 1, 10);
    ticksUntilStill();
    EXPECT_EQ(music().status("AssetMenuMusic"), Music::PLAYING);
    auto [left, right] = meter_.measure();
    EXPECT_NEAR(left, 0.5, 0.03);
    EXPECT_NEAR(right, 0, 0.01);

    // The next screen's track: the menu music fades out while the level music fades in, both heard.
    music().play(library_->getMedia("AssetLevelMusic"), -1, 0, 1, 10);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(tick());
    auto menuChannel = music().channel("AssetMenuMusic");
    auto levelChannel = music().channel("AssetLevelMusic");
    ASSERT_TRUE(menuChannel && levelChannel);
    EXPECT_GT(menuChannel->volume(), 0.3);
    EXPECT_GT(levelChannel->volume(), 0.3);
    std::tie(left, right) = meter_.measure();
    EXPECT_NEAR(left, 0.5 * menuChannel->volume(), 0.03);
    EXPECT_NEAR(right, 0.5 * levelChannel->volume(), 0.03);
    EXPECT_EQ(system_->activeChannels(), 2u);

    // The faded-out track ends and gives its channel back; the level music plays on alone.
    ticksUntilStill();
    EXPECT_EQ(music().tracks(), std::vector<std::string>{"AssetLevelMusic"});
    EXPECT_FALSE(menuChannel->playing());
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 1; }));
    std::tie(left, right) = meter_.measure();
    EXPECT_NEAR(left, 0, 0.01);
    EXPECT_NEAR(right, 0.5, 0.03);

    // Its loop goes on past the track's end: the position starts again from the beginning.
    const double before = levelChannel->positionMs();
    clock_->advance(kSeconds * 1000);
    EXPECT_TRUE(levelChannel->playing());
    EXPECT_NEAR(levelChannel->positionMs(), before, 1);

    // The same track on the next screen plays on in the same channel; it is not started again.
    clock_->advance(250);
    music().play(library_->getMedia("AssetLevelMusic"), -1, 0, 1, 10);
    ticksUntilStill();
    EXPECT_EQ(music().channel("AssetLevelMusic"), levelChannel);
    EXPECT_NEAR(levelChannel->positionMs(), before + 250, 1);
    EXPECT_EQ(system_->activeChannels(), 1u);

    // Paused and resumed (a pause screen), the stream is silent at once and comes back.
    music().activate(false);
    std::tie(left, right) = meter_.measure();
    EXPECT_NEAR(right, 0, 0.01);
    music().activate(true);
    ticksUntilStill();
    std::tie(left, right) = meter_.measure();
    EXPECT_NEAR(right, 0.5, 0.03);
}

}  // namespace
