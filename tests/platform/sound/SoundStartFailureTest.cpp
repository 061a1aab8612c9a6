// A play whose mixer channel does not start. SDL_mixer refuses a start only for a chunk it cannot play,
// which the sound system never hands it, so this file puts its own Mix_PlayChannelTimed and
// Mix_PlayChannel in front of the library's (the test program's definitions are found first): they pass
// every start on, and refuse while a test asks them to.
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "OggTone.h"
#include "OutputMeter.h"
#include "platform/base/Log.h"
#include "platform/base/MainQueue.h"
#include "platform/sound/SoundSystem.h"

namespace fs = std::filesystem;

namespace {

const bool kDummyAudio = (::setenv("SDL_AUDIODRIVER", "dummy", 0), true);

std::atomic<bool> gRefuseStarts{false};
std::atomic<int> gLastStartedChannel{-1};

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    static const auto library = next<int (*)(int, Mix_Chunk*, int, int)>("Mix_PlayChannelTimed");
    gLastStartedChannel = channel;
    if (gRefuseStarts) {
        Mix_SetError("the test refuses the start");
        return -1;
    }
    return library(channel, chunk, loops, ticks);
}

extern "C" int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    static const auto library = next<int (*)(int, Mix_Chunk*, int)>("Mix_PlayChannel");
    gLastStartedChannel = channel;
    if (gRefuseStarts) {
        Mix_SetError("the test refuses the start");
        return -1;
    }
    return library(channel, chunk, loops);
}

namespace {

constexpr int kRate = 44100;
constexpr double kAmplitude = 0.5;

// Half a second of a 441 Hz sine on both sides, in the mixer's format (16-bit stereo).
std::vector<std::uint8_t> stereoTone() {
    std::vector<std::int16_t> samples(kRate / 2 * 2);
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        const auto s = static_cast<std::int16_t>(
            std::lround(32767 * kAmplitude * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / kRate)));
        samples[2 * i] = samples[2 * i + 1] = s;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    return {bytes, bytes + samples.size() * 2};
}

class SoundStartFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::MainQueue::main().clear();
        dir_ = fs::temp_directory_path() / ("tb_sound_start_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        system_ = std::make_unique<platform::SoundSystem>(clock_);
        ASSERT_TRUE(system_->available()) << "the dummy audio driver must open";
        Mix_SetPostMix(&OutputMeter::callback, &meter_);
    }
    void TearDown() override {
        gRefuseStarts = false;
        Mix_SetPostMix(nullptr, nullptr);
        system_.reset();
        platform::MainQueue::main().clear();
        fs::remove_all(dir_);
    }

    // Peaks of the tone played straight on a mixer channel, past the sound system.
    std::pair<double, double> heardOn(int channel) {
        Mix_Chunk chunk{};
        chunk.abuf = tone_.data();
        chunk.alen = static_cast<Uint32>(tone_.size());
        chunk.volume = MIX_MAX_VOLUME;
        Mix_Volume(channel, MIX_MAX_VOLUME);
        EXPECT_EQ(Mix_PlayChannel(channel, &chunk, -1), channel);
        const auto peaks = meter_.measure();
        Mix_HaltChannel(channel);
        platform::MainQueue::main().drain();
        return peaks;
    }

    fs::path dir_;
    platform::ManualClock clock_;
    std::unique_ptr<platform::SoundSystem> system_;
    OutputMeter meter_;
    std::vector<std::uint8_t> tone_ = stereoTone();
};

TEST_F(SoundStartFailureTest, APlayThatDoesNotStartLeavesNothingOnItsChannel) {
    const auto decoded = std::make_shared<platform::Sound>(tone_, 4, kRate, "tone");
    writeOggTone(dir_ / "music.ogg", platform::SoundSystem::kStreamLongerThanSeconds + 1, 1, kAmplitude);
    std::shared_ptr<const platform::Sound> streamed;
    system_->loadLater((dir_ / "music.ogg").string(),
                       [&](std::shared_ptr<const platform::Sound> s) { streamed = std::move(s); });
    ASSERT_TRUE(drainUntil([&] { return streamed != nullptr; }));
    ASSERT_TRUE(streamed->streamed());

    for (const auto& sound : {std::shared_ptr<const platform::Sound>(decoded), streamed}) {
        for (double pan : {-1.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << sound->source() << " pan " << pan);
            std::vector<std::string> lines;
            platform::ScopedLogSink sink(
                [&](std::string_view, std::string_view m) { lines.emplace_back(m); });
            gRefuseStarts = true;
            EXPECT_FALSE(system_->play(sound, {.loops = -1, .pan = pan}));
            gRefuseStarts = false;
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("the test refuses the start"), std::string::npos) << lines[0];
            EXPECT_EQ(system_->activeChannels(), 0u);
            // The channel it had taken plays the next sound on both sides: no panning stayed on it.
            const auto [left, right] = heardOn(gLastStartedChannel);
            EXPECT_NEAR(left, kAmplitude, 0.02);
            EXPECT_NEAR(right, kAmplitude, 0.02);
        }
    }
    // A compressed effect's play is handed out before it starts; refused when its decode is in, it ends as
    // stopped, without a completion event, and leaves nothing on its channel either.
    writeOggTone(dir_ / "effect.ogg", 0.5, 1, kAmplitude);
    std::shared_ptr<const platform::Sound> compressed;
    system_->loadLater((dir_ / "effect.ogg").string(),
                       [&](std::shared_ptr<const platform::Sound> s) { compressed = std::move(s); });
    ASSERT_TRUE(drainUntil([&] { return compressed != nullptr; }));
    ASSERT_TRUE(compressed->compressed());
    {
        std::vector<std::string> lines;
        platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { lines.emplace_back(m); });
        auto waiting = system_->play(compressed, {.loops = -1, .pan = 1});
        ASSERT_TRUE(waiting);
        bool completed = false;
        auto connection = waiting->onComplete([&] { completed = true; });
        gRefuseStarts = true;
        ASSERT_TRUE(drainUntil([&] { return !waiting->playing(); }));
        gRefuseStarts = false;
        EXPECT_EQ(waiting->state(), platform::SoundChannel::State::Stopped);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("the test refuses the start"), std::string::npos) << lines[0];
        EXPECT_EQ(system_->activeChannels(), 0u);
        const auto [left, right] = heardOn(gLastStartedChannel);
        EXPECT_NEAR(left, kAmplitude, 0.02);
        EXPECT_NEAR(right, kAmplitude, 0.02);
        platform::MainQueue::main().drain();
        EXPECT_FALSE(completed);
    }
    // The sound system plays on as before.
    auto channel = system_->play(decoded, {.loops = -1, .pan = -1});
    ASSERT_TRUE(channel);
    const auto [left, right] = meter_.measure();
    EXPECT_NEAR(left, kAmplitude, 0.02);
    EXPECT_NEAR(right, 0, 0.02);
    channel->stop();
}

}  // namespace
