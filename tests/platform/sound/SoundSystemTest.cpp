/*
 * Plays generated tones through the SDL mixer, by default on the dummy driver, and checks what is
 * heard, where each play stands and how it ends. Two kinds of time are at work: positions follow a
 * clock moved by hand, while the mixer uses up sound in real time on its own thread. Endings,
 * finished decodes and the answers of loadLater come back through the process-wide main queue, so
 * a test has to drain it to see them. Tests that listen hook an output meter into the final mix
 * and take it off again at their end.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OggTone.h"
#include "OutputMeter.h"
#include "platform/base/Log.h"
#include "platform/base/MainQueue.h"
#include "platform/sound/SoundSystem.h"

namespace fs = std::filesystem;
using platform::SoundChannel;
using platform::SoundPlayOptions;
using platform::SoundSystem;

namespace {

constexpr int kRate = 44100;

// Headless runs use SDL's dummy audio driver, which opens and mixes in real time without a sound card.
const bool kDummyAudio = (::setenv("SDL_AUDIODRIVER", "dummy", 0), true);

// Writes a 16-bit mono WAV of the given length holding a 441 Hz sine at the given amplitude.
void writeTone(const fs::path& path, double seconds, double amplitude = 0.5) {
    // At 44100 Hz one period of 441 Hz is exactly 100 samples, so a sample lands on each crest and
    // the measured peak is the amplitude. 0.05 s gives 2205 frames.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(32767 * amplitude * std::sin(2 * M_PI * 441.0 * i / kRate)));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts all that follows it: 36 bytes of headers plus 2 per frame, which is 4446 for
    // 2205 frames.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
}

// Gives each test a fresh system on a clock that moves only when told to. clock_ is declared
// before system_ and so outlives it, which matters because the system goes on reading the clock
// after construction.
class SoundSystemTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("tb_sound_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeTone(dir_ / "short.wav", 0.05);
        writeTone(dir_ / "long.wav", 5.0);
        // Longer than any effect: loadLater streams it.
        writeOggTone(dir_ / "music.ogg", SoundSystem::kStreamLongerThanSeconds + 1, 1, 0.5);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        // The queue is shared by the whole process. Clearing it here, and again once the system is
        // gone, keeps one test's events out of the next.
        platform::MainQueue::main().clear();
        system_ = std::make_unique<SoundSystem>(clock_);
        ASSERT_TRUE(system_->available()) << "the dummy audio driver must open";
        shortSound_ = system_->load((dir_ / "short.wav").string());
        longSound_ = system_->load((dir_ / "long.wav").string());
        ASSERT_TRUE(shortSound_ && longSound_);
    }
    void TearDown() override {
        system_.reset();
        platform::MainQueue::main().clear();
    }

    // The sound as loadLater gives it; null when it gave none.
    std::shared_ptr<const platform::Sound> loadLater(const fs::path& path) {
        std::shared_ptr<const platform::Sound> sound;
        bool answered = false;
        // The callback writes to this function's locals, so the answer has to arrive before the
        // function returns.
        system_->loadLater(path.string(), [&](std::shared_ptr<const platform::Sound> s) {
            sound = std::move(s);
            answered = true;
        });
        EXPECT_TRUE(drainUntil([&] { return answered; }));
        return sound;
    }

    static inline fs::path dir_;
    platform::ManualClock clock_;
    std::unique_ptr<SoundSystem> system_;
    std::shared_ptr<const platform::Sound> shortSound_, longSound_;
};

// Plays the 50 ms once and then three times over, as loops counts the repeats. The clock stands
// still throughout, so the final position cannot come from it: completion itself puts the position
// at the sound's duration.
TEST_F(SoundSystemTest, SoundEndingByItselfCompletesOnTheMainThreadAndFreesItsChannel) {
    ASSERT_NEAR(shortSound_->durationMs(), 50, 0.1);
    for (int loops : {0, 2}) {
        SCOPED_TRACE(loops);
        auto channel = system_->play(shortSound_, {.loops = loops});
        ASSERT_TRUE(channel);
        int completions = 0;
        const auto mainThread = std::this_thread::get_id();
        auto connection = channel->onComplete([&] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++completions;
        });
        EXPECT_EQ(system_->activeChannels(), 1u);
        ASSERT_TRUE(drainUntil([&] { return completions > 0; }));
        EXPECT_EQ(channel->state(), SoundChannel::State::Completed);
        EXPECT_DOUBLE_EQ(channel->positionMs(), shortSound_->durationMs());
        EXPECT_EQ(system_->activeChannels(), 0u);
        // A condition that never holds makes this drain for the full 100 ms, which gives a second
        // completion the chance to show.
        drainUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(completions, 1);
    }
}

// The one-shot has the same length as one pass of the loop, so its end marks in real time that the
// loop has gone round. stop() sets the state at once, but the mixer channel is freed through the
// queue, so the test drains until the count is 0.
TEST_F(SoundSystemTest, EndlessLoopOutlastsAOneShotAndStopsOnlyByHand) {
    auto looped = system_->play(shortSound_, {.loops = -1});
    auto once = system_->play(shortSound_);
    ASSERT_TRUE(looped && once);
    bool loopedCompleted = false;
    auto c1 = looped->onComplete([&] { loopedCompleted = true; });
    ASSERT_TRUE(drainUntil([&] { return !once->playing(); }));
    drainUntil([] { return false; }, std::chrono::milliseconds(200));  // several more passes of the loop
    EXPECT_TRUE(looped->playing());
    looped->stop();
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 0; }));
    EXPECT_FALSE(loopedCompleted);
    EXPECT_EQ(looped->state(), SoundChannel::State::Stopped);
}

// The position freezes at stop(): 1000 at the start plus the 400 ms before it, while the 400 after
// it do not count. A second stop() and a volume change on the stopped channel must leave state and
// position as they are.
TEST_F(SoundSystemTest, StoppedChannelDeliversNoCompletionAndKeepsItsPosition) {
    auto channel = system_->play(longSound_, {.startMs = 1000});
    ASSERT_TRUE(channel);
    bool completed = false;
    auto connection = channel->onComplete([&] { completed = true; });
    clock_.advance(400);
    channel->stop();
    clock_.advance(400);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 1400);
    channel->stop();
    channel->setVolume(0.3);
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 0; }));
    EXPECT_FALSE(completed);
    EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 1400);
}

// No case drains the queue, so an end that the mixer reaches in real time goes unhandled and the
// position depends on the clock alone. From 4000 with 3 loops, 2500 ms use up the 1000 left of the
// first pass and go 1500 into the next. From 4000 with 1 loop there are 1000 + 5000 ms to play, so
// after 7000 the position holds at 5000.
TEST_F(SoundSystemTest, PositionFollowsTheClockFromTheStartPosition) {
    struct Case {
        double startMs;
        int loops;
        double advanceMs;
        double expected;
    };
    const Case cases[] = {
        {0, 0, 250, 250},       // plain play
        {1000, 0, 500, 1500},   // start offset counts in
        {-20, 0, 100, 100},     // a negative start is the beginning
        {4900, 0, 300, 5000},   // a one-shot holds at its end until the end is handled
        {0, -1, 5200, 200},     // a loop starts again from 0 on each pass
        {4000, 3, 2500, 1500},  // the loop after a start offset plays the whole sound
        {4000, 1, 7000, 5000},  // a counted loop that has played out holds at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << c.startMs << " loops " << c.loops << " after " << c.advanceMs);
        auto channel = system_->play(longSound_, {.startMs = c.startMs, .loops = c.loops});
        ASSERT_TRUE(channel);
        EXPECT_DOUBLE_EQ(channel->positionMs(), std::max(0.0, c.startMs));
        clock_.advance(c.advanceMs);
        EXPECT_DOUBLE_EQ(channel->positionMs(), c.expected);
        channel->stop();
    }
}

// The sound lasts 50 ms, so all three starts leave nothing to play. The completion still goes
// through the queue and not out of play() itself, which gives the caller time to attach a
// listener. The start at 10000 asks for an endless loop: it completes as well, instead of wrapping
// round into the sound.
TEST_F(SoundSystemTest, StartAtOrBeyondTheEndCompletesOnTheNextDrainWithoutAMixerChannel) {
    for (double start : {50.0, 51.0, 10000.0}) {
        SCOPED_TRACE(start);
        auto channel = system_->play(shortSound_, {.startMs = start, .loops = start > 60 ? -1 : 0});
        ASSERT_TRUE(channel);
        EXPECT_TRUE(channel->playing());
        EXPECT_EQ(system_->activeChannels(), 0u);
        int completions = 0;
        auto connection = channel->onComplete([&] { ++completions; });
        EXPECT_EQ(completions, 0);
        platform::MainQueue::main().drain();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(channel->state(), SoundChannel::State::Completed);
    }
    // Stopped before the drain: no event.
    auto channel = system_->play(shortSound_, {.startMs = 100});
    bool completed = false;
    auto connection = channel->onComplete([&] { completed = true; });
    channel->stop();
    platform::MainQueue::main().drain();
    EXPECT_FALSE(completed);
}

// The expected level is 0.5 times the volume, and the side away from the pan is scaled down
// further: volume 0.5 with pan 0.5 gives 0.5 * 0.5 * (1 - 0.5) = 0.125 on the left and 0.25 on the
// right. At the centre both sides keep the full level.
TEST_F(SoundSystemTest, VolumeAndPanChangeWhatIsHeardWhilePlaying) {
    OutputMeter meter;
    // The mixer calls back from its audio thread with a pointer to this local, so the hook has to
    // come off before the meter goes out of scope.
    Mix_SetPostMix(&OutputMeter::callback, &meter);
    // A decoded sound and a streamed one (a music track) are heard alike.
    const auto streamed = loadLater(dir_ / "music.ogg");
    ASSERT_TRUE(streamed && streamed->streamed());
    for (const auto& sound : {longSound_, streamed}) {
        SCOPED_TRACE(sound->source());
        auto channel = system_->play(sound, {.loops = -1});
        ASSERT_TRUE(channel);
        struct Case {
            double volume, pan, left, right;
        };
        // The tone peaks at 0.5 of full scale.
        const Case cases[] = {
            {1, 0, 0.5, 0.5},        {0.5, 0, 0.25, 0.25}, {1, -1, 0.5, 0},  {1, 1, 0, 0.5},
            {0.5, 0.5, 0.125, 0.25}, {0, 0, 0, 0},         {1, 0, 0.5, 0.5},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
            channel->setVolume(c.volume);
            channel->setPan(c.pan);
            EXPECT_DOUBLE_EQ(channel->volume(), c.volume);
            EXPECT_DOUBLE_EQ(channel->pan(), c.pan);
            auto [left, right] = meter.measure();
            EXPECT_NEAR(left, c.left, 0.02);
            EXPECT_NEAR(right, c.right, 0.02);
        }
        // Out-of-range values are clamped.
        channel->setVolume(7);
        channel->setPan(-3);
        EXPECT_DOUBLE_EQ(channel->volume(), 1);
        EXPECT_DOUBLE_EQ(channel->pan(), -1);
        channel->stop();
        // The first sound must be out of the mix before the next one is measured.
        ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 0; }));
    }
    Mix_SetPostMix(nullptr, nullptr);
}

// Length decides the form a sound takes: a long one is streamed and holds no samples, a short one
// is compressed and holds the file's bytes until its first play swaps them for samples. The swap
// happens inside the shared object, so it shows through click although that points to a const
// sound.
TEST_F(SoundSystemTest, ALongOggIsStreamedFromItsFileAndEffectsAreDecodedWholeOnTheirFirstPlay) {
    const auto music = loadLater(dir_ / "music.ogg");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
    EXPECT_TRUE(music->pcm().empty()) << "no samples held";
    const double seconds = SoundSystem::kStreamLongerThanSeconds + 1;
    EXPECT_NEAR(music->durationMs(), seconds * 1000, 1);
    EXPECT_FALSE(music->silent());
    // The relative path means that the tests have to run in the directory that holds fixtures.
    const auto click = loadLater(fs::absolute("fixtures/click.ogg"));
    ASSERT_TRUE(click);
    EXPECT_FALSE(click->streamed());
    EXPECT_TRUE(click->compressed());
    EXPECT_TRUE(click->pcm().empty()) << "nothing decoded before the first play";
    EXPECT_EQ(click->ogg().size(), fs::file_size("fixtures/click.ogg"));
    auto played = system_->play(click);
    ASSERT_TRUE(played);
    ASSERT_TRUE(drainUntil([&] { return !played->playing(); }));
    EXPECT_EQ(played->state(), SoundChannel::State::Completed);
    EXPECT_FALSE(click->compressed());
    EXPECT_EQ(click->pcm().size(), click->frames() * 4);
    EXPECT_TRUE(click->ogg().empty()) << "the file's bytes are let go once decoded";
    // A streamed file that has gone by the time it plays gives no channel and a log line.
    fs::copy_file(dir_ / "music.ogg", dir_ / "gone.ogg", fs::copy_options::overwrite_existing);
    const auto gone = loadLater(dir_ / "gone.ogg");
    ASSERT_TRUE(gone && gone->streamed());
    // The load has already succeeded, so the failure below comes from play() needing the file
    // again. A copy is removed because other tests use music.ogg.
    fs::remove(dir_ / "gone.ogg");
    std::vector<std::string> lines;
    platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { lines.emplace_back(m); });
    EXPECT_FALSE(system_->play(gone));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gone.ogg"), std::string::npos);
    EXPECT_EQ(system_->activeChannels(), 0u);
}

// While an effect is still compressed, play() gives channels that count as active and playing but
// wait, silent, at their start position. One decode serves them all, and changes made in the
// meantime apply once they sound.
TEST_F(SoundSystemTest, ACompressedEffectDecodesOnceAndItsWaitingPlaysStartAsTheyWereAsked) {
    OutputMeter meter;
    Mix_SetPostMix(&OutputMeter::callback, &meter);
    writeOggTone(dir_ / "effect.ogg", 1.5, 1, 0.5);
    const auto effect = loadLater(dir_ / "effect.ogg");
    ASSERT_TRUE(effect && effect->compressed());
    EXPECT_NEAR(effect->durationMs(), 1500, 1);
    EXPECT_EQ(platform::MainQueue::main().expected(), 0u);

    // Two plays before the decode is in: one decode for both, each keeps its own options and changes.
    auto left = system_->play(effect, {.startMs = 200, .loops = -1, .pan = -1});
    auto right = system_->play(effect, {.loops = -1, .volume = 0.2, .pan = 1});
    ASSERT_TRUE(left && right);
    EXPECT_EQ(platform::MainQueue::main().expected(), 1u) << "one decode for the two plays";
    EXPECT_EQ(system_->activeChannels(), 2u);
    EXPECT_TRUE(left->playing() && right->playing());
    right->setVolume(0.5);
    // These 50 ms fall within the wait and must not count: the position stays at 200 now and
    // becomes 300, not 350, after the 100 ms below.
    clock_.advance(50);
    EXPECT_DOUBLE_EQ(left->positionMs(), 200) << "waiting at its start position";

    ASSERT_TRUE(drainUntil([&] { return !effect->compressed(); }));
    // The wait above ends as soon as the samples are in. One more drain runs whatever is still
    // queued, so that both plays have started before the clock moves.
    platform::MainQueue::main().drain();
    clock_.advance(100);
    EXPECT_DOUBLE_EQ(left->positionMs(), 300) << "the position counts from the start of the sound";
    // Each side carries one play: 0.5 at full volume on the left, and on the right 0.5 times the
    // volume 0.5 set during the wait, not the 0.2 first asked for.
    auto [l, r] = meter.measure();
    EXPECT_NEAR(l, 0.5, 0.02);
    EXPECT_NEAR(r, 0.25, 0.02);
    const std::uint8_t* samples = effect->pcm().data();

    // Decoded, a play starts at once and the samples are the same.
    auto third = system_->play(effect, {.volume = 0.1});
    ASSERT_TRUE(third);
    EXPECT_EQ(platform::MainQueue::main().expected(), 0u) << "no second decode";
    EXPECT_EQ(effect->pcm().data(), samples);
    left->stop();
    right->stop();
    third->stop();
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 0; }));
    Mix_SetPostMix(nullptr, nullptr);
}

// A play that still waits for its decode gives its mixer channel back inside stop(), where a
// sounding one needs the queue drained first. The decode itself goes on, so the sound is ready for
// later plays.
TEST_F(SoundSystemTest, APlayStoppedOrClosedBeforeItsDecodeIsInNeverSounds) {
    OutputMeter meter;
    Mix_SetPostMix(&OutputMeter::callback, &meter);
    writeOggTone(dir_ / "stopped.ogg", 1, 1, 0.5);
    const auto effect = loadLater(dir_ / "stopped.ogg");
    ASSERT_TRUE(effect && effect->compressed());

    auto channel = system_->play(effect, {.startMs = 100, .loops = -1});
    ASSERT_TRUE(channel);
    bool completed = false;
    auto connection = channel->onComplete([&] { completed = true; });
    clock_.advance(300);
    channel->stop();
    EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 100);
    EXPECT_EQ(system_->activeChannels(), 0u) << "its mixer channel is free at once";
    // A play started by mistake could be heard only once the decode is in, so the silence is
    // measured after it.
    ASSERT_TRUE(drainUntil([&] { return !effect->compressed(); }));
    EXPECT_EQ(meter.measure(), std::make_pair(0.0, 0.0));
    EXPECT_FALSE(completed);

    // A system closed while the decode runs ends the waiting play as stopped; a later system plays the
    // sound, decoded by then.
    writeOggTone(dir_ / "closed.ogg", 1, 1, 0.5);
    const auto other = loadLater(dir_ / "closed.ogg");
    ASSERT_TRUE(other && other->compressed());
    auto waiting = system_->play(other, {.loops = -1});
    ASSERT_TRUE(waiting);
    system_->close();
    EXPECT_EQ(waiting->state(), SoundChannel::State::Stopped);
    platform::MainQueue::main().drain();
    EXPECT_EQ(platform::MainQueue::main().expected(), 0u);
    system_ = std::make_unique<SoundSystem>(clock_);
    ASSERT_TRUE(system_->available());
    // Set again for the reopened device, so that the meter does not depend on the hook outliving
    // close().
    Mix_SetPostMix(&OutputMeter::callback, &meter);
    auto again = system_->play(other, {.loops = -1});
    ASSERT_TRUE(again);
    // Covers the case that the samples have yet to reach the sound; measured before that, the play
    // would be silent.
    ASSERT_TRUE(drainUntil([&] { return !other->compressed(); }));
    auto [l, r] = meter.measure();
    EXPECT_NEAR(l, 0.5, 0.02);
    EXPECT_NEAR(r, 0.5, 0.02);
    again->stop();
    Mix_SetPostMix(nullptr, nullptr);
}

// Loading looks far enough into the headers to tell that a file is not sound. The caller therefore
// gets null from the load, with one log line naming the file, and not a compressed sound that
// fails at its first play.
TEST_F(SoundSystemTest, AnOggWhoseHeadersAreNotSoundIsRefusedAtLoadAsLoadRefusesIt) {
    writeOggTone(dir_ / "good.ogg", 0.5, 2, 0.5, 0.5);
    std::ifstream in(dir_ / "good.ogg", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badHeader = good;
    // replace() throws when the signature is not found, so this case cannot run on an unchanged
    // file by mistake.
    badHeader.replace(badHeader.find("vorbis"), 6, "vorbix");  // the identification header's signature
    const Case cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "OggS but not really"},
        {"cut.ogg", good.substr(0, 60)},  // inside the first page
        {"header.ogg", badHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::string> lines;
        platform::ScopedLogSink sink([&](std::string_view, std::string_view m) { lines.emplace_back(m); });
        bool answered = false;
        // Holds a real sound beforehand, so a null afterwards can only be the answer.
        std::shared_ptr<const platform::Sound> sound = shortSound_;
        system_->loadLater(path.string(), [&](std::shared_ptr<const platform::Sound> s) {
            sound = std::move(s);
            answered = true;
        });
        ASSERT_TRUE(drainUntil([&] { return answered; }));
        EXPECT_EQ(sound, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Cannot load sound '" + path.string() + "'"), std::string::npos) << lines[0];
    }
}

// Both plays start 60 ms before the end of the tone, so that its end comes soon in real time; the
// hand-moved clock is left alone.
TEST_F(SoundSystemTest, AStreamedPlayLoopsOnOverItsEndAndEndsByItselfAfterItsLastPass) {
    OutputMeter meter;
    Mix_SetPostMix(&OutputMeter::callback, &meter);
    const auto music = loadLater(dir_ / "music.ogg");
    ASSERT_TRUE(music && music->streamed());
    const double nearTheEnd = music->durationMs() - 60;

    // Without loops the play ends by itself soon after the sound's end, as a decoded one does.
    auto once = system_->play(music, {.startMs = nearTheEnd});
    ASSERT_TRUE(once);
    bool completed = false;
    auto c = once->onComplete([&] { completed = true; });
    ASSERT_TRUE(drainUntil([&] { return completed; }, std::chrono::seconds(3)));
    EXPECT_EQ(once->state(), SoundChannel::State::Completed);
    EXPECT_EQ(system_->activeChannels(), 0u);

    // Looping, it goes on from the sound's beginning without a gap, until stopped.
    auto looping = system_->play(music, {.startMs = nearTheEnd, .loops = -1});
    ASSERT_TRUE(looping);
    // By the end of the sleep the 60 ms are long used up and the stream is in its second pass. The
    // main queue is not drained meanwhile, so going round must not depend on the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 3; ++i) {
        auto [left, right] = meter.measure();
        EXPECT_NEAR(left, 0.5, 0.02);
        EXPECT_NEAR(right, 0.5, 0.02);
    }
    EXPECT_TRUE(looping->playing());
    looping->stop();
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 0; }));
    EXPECT_EQ(meter.measure(), std::make_pair(0.0, 0.0));
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(SoundSystemTest, TwoTracksPlayTogetherAndAreControlledApart) {
    OutputMeter meter;
    Mix_SetPostMix(&OutputMeter::callback, &meter);
    auto a = system_->play(longSound_, {.volume = 0.4, .pan = -1});
    auto b = system_->play(longSound_, {.startMs = 2000, .volume = 0.8, .pan = 1});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(system_->activeChannels(), 2u);
    auto [left, right] = meter.measure();
    EXPECT_NEAR(left, 0.2, 0.02);
    EXPECT_NEAR(right, 0.4, 0.02);
    a->setVolume(0);
    std::tie(left, right) = meter.measure();
    EXPECT_NEAR(left, 0, 0.02);
    EXPECT_NEAR(right, 0.4, 0.02);
    a->stop();
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 1; }));
    EXPECT_TRUE(b->playing());
    std::tie(left, right) = meter.measure();
    EXPECT_NEAR(right, 0.4, 0.02);
    b->stop();
    Mix_SetPostMix(nullptr, nullptr);
}

// SDL_mixer has 8 channels by default, so 100 plays need more to be allocated on the way, without
// ending those already sounding. The low volume keeps the sum from clipping: 100 * 0.01 * 0.5 is
// 0.5 of full scale.
TEST_F(SoundSystemTest, ManySoundsAtOnceGrowTheMixerChannels) {
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < 100; ++i) {
        auto channel = system_->play(longSound_, {.volume = 0.01});
        ASSERT_TRUE(channel) << i;
        channels.push_back(channel);
    }
    EXPECT_EQ(system_->activeChannels(), 100u);
    for (auto& channel : channels) EXPECT_TRUE(channel->playing());
    for (auto& channel : channels) channel->stop();
    ASSERT_TRUE(drainUntil([&] { return system_->activeChannels() == 0; }));
}

TEST_F(SoundSystemTest, AnEffectDecodesFromOggOffTheMainThreadAndPlaysToItsEnd) {
    // The package's click (tools/oggpack), decoded on a worker, against the mixer's own decoder.
    const std::string ogg = fs::absolute("fixtures/click.ogg").string();
    std::shared_ptr<const platform::Sound> decoded;
    bool answered = false;
    system_->loadLater(ogg, [&](std::shared_ptr<const platform::Sound> sound) {
        decoded = std::move(sound);
        answered = true;
    });
    EXPECT_FALSE(answered) << "never inside the call";
    ASSERT_TRUE(drainUntil([&] { return answered; }));
    ASSERT_TRUE(decoded);
    const auto reference = system_->load(ogg);
    ASSERT_TRUE(reference);
    // The two decoders may differ a little in the length they give, so 1% is allowed.
    EXPECT_NEAR(static_cast<double>(decoded->frames()), static_cast<double>(reference->frames()),
                reference->frames() * 0.01);
    EXPECT_GT(decoded->durationMs(), 20);
    auto channel = system_->play(decoded);
    ASSERT_TRUE(channel);
    bool completed = false;
    auto c = channel->onComplete([&] { completed = true; });
    ASSERT_TRUE(drainUntil([&] { return completed; }));
    EXPECT_EQ(channel->state(), SoundChannel::State::Completed);

    // A file that cannot be decoded answers null, as load() does; a system gone first answers nothing.
    std::shared_ptr<const platform::Sound> missing = reference;
    system_->loadLater((dir_ / "missing.ogg").string(), [&](auto sound) { missing = std::move(sound); });
    ASSERT_TRUE(drainUntil([&] { return missing == nullptr; }));
    bool late = false;
    system_->loadLater(ogg, [&](auto) { late = true; });
    // The request is still open when the system goes. Its callback must not run, and nothing may
    // stay counted as expected on the shared queue.
    system_.reset();
    platform::MainQueue::main().drain();
    EXPECT_FALSE(late);
    EXPECT_EQ(platform::MainQueue::main().expected(), 0u);
}

// play() has to work from inside a completion listener, in the middle of a drain. A play also
// keeps alive what it needs: it goes on to its end without the caller's channel handle or sound
// object.
TEST_F(SoundSystemTest, ACompletionListenerCanPlayAgainAndDroppedHandlesKeepPlaying) {
    // The framework restarts a looping effect from its completion listener; the handle of the first play is
    // gone by then, and so is the caller's sound object.
    auto sound = system_->load((dir_ / "short.wav").string());
    std::shared_ptr<SoundChannel> second;
    platform::Connection connection;
    {
        auto first = system_->play(sound);
        ASSERT_TRUE(first);
        connection = first->onComplete([&] { second = system_->play(shortSound_); });
    }
    sound.reset();
    ASSERT_TRUE(drainUntil([&] { return second != nullptr; }));
    ASSERT_TRUE(drainUntil([&] { return !second->playing(); }));
    EXPECT_EQ(second->state(), SoundChannel::State::Completed);
}

// Destroying the system ends a playing channel as stopped, not as completed, and fixes its
// position: 300 at the start plus 100 on the clock is 400. The handles stay with their callers, so
// their methods must still work with no system behind them.
TEST_F(SoundSystemTest, ChannelsStaySafeAfterTheSystemIsGone) {
    auto playing = system_->play(longSound_, {.startMs = 300});
    auto stopped = system_->play(longSound_);
    ASSERT_TRUE(playing && stopped);
    bool completed = false;
    auto connection = playing->onComplete([&] { completed = true; });
    stopped->stop();  // its finished event is still in the queue
    clock_.advance(100);
    system_.reset();
    EXPECT_EQ(playing->state(), SoundChannel::State::Stopped);
    EXPECT_DOUBLE_EQ(playing->positionMs(), 400);
    playing->setVolume(0.5);
    playing->setPan(0.5);
    playing->stop();
    // Whatever the old system left in the queue runs now and has to manage without it.
    platform::MainQueue::main().drain();
    EXPECT_FALSE(completed);
    // A new system can open the device again.
    system_ = std::make_unique<SoundSystem>(clock_);
    EXPECT_TRUE(system_->available());
}

// close() ends the channels as destruction does but leaves the object usable: it reports itself
// unavailable, play() gives null, and closing a second time is allowed.
TEST_F(SoundSystemTest, ClosingWhileStillHeldEndsChannelsAndPlaysNothingMore) {
    auto playing = system_->play(longSound_);
    ASSERT_TRUE(playing);
    bool completed = false;
    auto connection = playing->onComplete([&] { completed = true; });
    system_->close();
    EXPECT_FALSE(system_->available());
    EXPECT_EQ(playing->state(), SoundChannel::State::Stopped);
    EXPECT_EQ(system_->play(longSound_), nullptr);
    platform::MainQueue::main().drain();
    EXPECT_FALSE(completed);
    system_->close();
    // The device is free again for a new system.
    system_ = std::make_unique<SoundSystem>(clock_);
    EXPECT_TRUE(system_->available());
}

TEST_F(SoundSystemTest, UnreadableFilesLoadAsNullWithALogLine) {
    const fs::path garbage = dir_ / "garbage.wav";
    std::ofstream(garbage) << "this is not a sound";
    for (const fs::path& path : {dir_ / "missing.wav", garbage}) {
        std::vector<std::string> lines;
        platform::ScopedLogSink sink([&](std::string_view channel, std::string_view message) {
            lines.push_back(std::string(channel) + ": " + std::string(message));
        });
        EXPECT_EQ(system_->load(path.string()), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
    }
    // The result of a failed load can be passed straight on: playing null gives no channel.
    EXPECT_EQ(system_->play(nullptr), nullptr);
}

// Stands outside the fixture because the driver has to be chosen before the system is built.
// Without a device a readable file still loads, as a silent sound, so callers can tell it from a
// missing file, and play() then returns null.
TEST(SoundSystemWithoutDevice, ReportsUnavailableOnceAndPlaysNothing) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv gave; from then on old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    std::vector<std::string> lines;
    {
        platform::ScopedLogSink sink([&](std::string_view channel, std::string_view message) {
            lines.push_back(std::string(channel) + ": " + std::string(message));
        });
        platform::ManualClock clock;
        SoundSystem system(clock);
        // Put back as soon as the constructor has tried the driver and before any assertion that
        // can leave the test early, since the other tests need the old value.
        if (old)
            ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        EXPECT_FALSE(system.available());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("sound: Audio device unavailable"), std::string::npos) << lines[0];

        const fs::path file =
            fs::temp_directory_path() / ("tb_sound_nodev_" + std::to_string(::getpid()) + ".wav");
        writeTone(file, 0.05);
        auto sound = system.load(file.string());
        ASSERT_TRUE(sound);
        EXPECT_TRUE(sound->silent());
        EXPECT_EQ(system.play(sound), nullptr);
        EXPECT_EQ(system.load((file.string() + ".missing")), nullptr);
        fs::remove(file);
        EXPECT_EQ(system.activeChannels(), 0u);
    }
    // Counted once the system is destroyed: after the line about the device only the missing file
    // adds one, and neither the silent load, the refused play nor the destructor does.
    EXPECT_EQ(lines.size(), 2u);  // the missing file
}

}  // namespace
