/*
 * Takes recipe text through parsing, rendering, mastering and WAV storage, and measures the
 * samples that come out. Short inline recipes test one stage or property at a time, with helpers
 * for loudness, peaks, silence at the ends and the seam of a loop. The GameSounds fixture then
 * builds the real recipes once and applies the same measurements to the WAV files read back from
 * disk. Those samples have been rounded to 16 bits, so some limits there are a little wider.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Mastering.h"
#include "RecipeError.h"
#include "RecipeParser.h"
#include "SoundLibrary.h"
#include "SoundRenderer.h"
#include "WavFile.h"

namespace fs = std::filesystem;
using namespace soundsynth;

namespace {

constexpr double kRate = 44100;
// One step of a 16-bit sample, with full scale at 32767. It is the allowance for rounding wherever
// samples are compared.
constexpr double kLsb = 1.0 / 32767;

// The three stages must run in this order. Mastering needs the recipe again, beside the samples,
// and changes the buffer in place.
AudioBuffer renderFinished(const std::string& text, const std::string& name = "Test") {
    const Recipe recipe = RecipeParser::parse(text, name, name + ".snd");
    AudioBuffer buffer = SoundRenderer::render(recipe);
    Mastering::finish(recipe, buffer);
    return buffer;
}

// The test's own loudness meter: loudest 300 ms RMS of both channels, in dBFS.
double measureLoudnessDb(const AudioBuffer& b) {
    const std::size_t n = b.frames();
    // The window is 13230 frames. A shorter sound is measured over its whole length, so a 0.05 s
    // tick is not diluted by silence that is not there.
    const std::size_t window = std::min<std::size_t>(n, static_cast<std::size_t>(0.3 * kRate));
    // Running totals: sum[i] is the energy of the frames before i, so the energy of a window is
    // one subtraction, however long the window is.
    std::vector<double> sum(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        // A mono sound counts as the same signal on both sides, so it measures the same as a
        // stereo one with equal channels.
        const double r = b.channels == 2 ? b.right[i] : b.left[i];
        sum[i + 1] = sum[i] + (b.left[i] * b.left[i] + r * r) / 2;
    }
    double best = 0;
    // Windows start 220 frames apart, about 5 ms, which is fine enough against their length of 300
    // ms.
    for (std::size_t start = 0; start + window <= n; start += 220)
        best = std::max(best, (sum[start + window] - sum[start]) / window);
    // The factor is 10 and not 20 because best is a mean of squares. The floor turns silence into
    // -200 dB instead of the logarithm of zero.
    return 10 * std::log10(std::max(best, 1e-20));
}

double peak(const AudioBuffer& b) {
    double p = 0;
    for (double s : b.left) p = std::max(p, std::abs(s));
    for (double s : b.right) p = std::max(p, std::abs(s));
    return p;
}

// A loop is seamless when the step from its last sample to its first is no bigger than the steps around it.
::testing::AssertionResult joinsWithoutAJump(const std::vector<double>& x) {
    // The vector must hold at least 441 samples, or n - w wraps round to a huge index.
    const std::size_t n = x.size();
    const std::size_t w = 441;  // 10 ms either side of the seam
    double local = 0;
    for (std::size_t i = n - w; i + 1 < n; ++i) local = std::max(local, std::abs(x[i + 1] - x[i]));
    for (std::size_t i = 0; i + 1 < w; ++i) local = std::max(local, std::abs(x[i + 1] - x[i]));
    const double seam = std::abs(x.front() - x.back());
    // The limit follows the signal: a loud high tone has large steps everywhere and may have one
    // at the seam too, while a quiet passage may not. The two extra steps allow for 16-bit
    // rounding.
    if (seam <= local + 2 * kLsb)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "seam step " << seam << " against steps up to " << local << " nearby";
}

// The range excludes to and is cut at the end of x. An empty range gives 0.
double maxAbs(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < to && i < x.size(); ++i) m = std::max(m, std::abs(x[i]));
    return m;
}

TEST(RecipeParser, FaultsNameTheFileAndTheLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"length 1\nvoice sine dur=0.1 frq=3\n", 2, "unknown parameter 'frq' for voice"},
        {"length 1\nvoice wobble dur=0.1\n", 2, "'wobble' is no wave for voice"},
        {"length 1\n\n# a comment\nvoice sine dur=abc\n", 4, "'abc' is not a number (dur)"},
        {"length 1\nvoice sine dur=0.1 pan=2\n", 2, "pan 2 is out of range"},
        {"length 1\nvoice sine dur=0.1 freq=900~300\n", 2, "freq range 900~300 runs backwards"},
        {"length 1\nvoice sine\n", 2, "voice needs dur=<seconds>"},
        {"length 1\nfrobnicate 3\n", 2, "unknown command 'frobnicate'"},
        {"voice sine dur=0.1\n", 1, "no length given"},
        {"length 1\n", 1, "the recipe makes no sound"},
        {"length 1\nvoice sine dur=0.1\nvoice sine at=1.5 dur=0.1\n", 3,
         "sound starts at 1.5 s, at or after the end"},
        {"length 2 bars\n", 1, "length in bars needs a tempo line before it"},
        {"tempo 120\nlength 2 bars\ninstrument a sine\nnotes b C4:1\n", 4, "unknown instrument 'b'"},
        {"tempo 120\nlength 2 bars\ninstrument a sine\ninstrument a saw\n", 4,
         "instrument 'a' is defined twice"},
        {"tempo 120\nlength 2 bars\ninstrument a sine\nnotes a C4:1 D4:1 E4:1 | F4:1\n", 4,
         "bar line after 3 beats, which is not a whole bar of 4"},
        {"tempo 120\nlength 2 bars\ninstrument a sine\nnotes a H4:1\n", 4, "'H4' is not a note"},
        {"tempo 120\nlength 2 bars\ninstrument a sine\nnotes a C4\n", 4, "'C4' is not pitch:beats"},
        {"length 1\nreverb mix=0.2 time=3\nvoice sine dur=0.1\n", 2, "unknown parameter 'time' for reverb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            RecipeParser::parse(c.text, "AssetTest", "sounds/AssetTest.snd");
            // Reached only if parse returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.file(), "sounds/AssetTest.snd");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that what() begins with file, line and colon.
            EXPECT_EQ(std::string(e.what()).rfind("sounds/AssetTest.snd:" + std::to_string(c.line) + ": ", 0),
                      0u)
                << e.what();
        }
    }
}

TEST(RecipeParser, FileNamesMustBeLinkageNames) {
    // The process id keeps test runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tb_synth_names_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "Bad-Name.snd") << "length 1\nvoice sine dur=0.1\n";
    std::ofstream(dir / "AssetGood_2.snd") << "length 1\nvoice sine dur=0.1\n";
    EXPECT_EQ(RecipeParser::parseFile(dir / "AssetGood_2.snd").name, "AssetGood_2");
    try {
        RecipeParser::parseFile(dir / "Bad-Name.snd");
        ADD_FAILURE() << "no error";
    } catch (const RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find("Bad-Name.snd"), std::string::npos);
    }
    // A library build stops at the first bad recipe before writing anything.
    EXPECT_THROW(SoundLibrary::build(dir, dir / "out"), RecipeError);
    // The directory also holds a valid recipe, so there was something to build, and still no
    // manifest may appear.
    EXPECT_FALSE(fs::exists(dir / "out" / SoundLibrary::kManifest));
    fs::remove_all(dir);
}

TEST(RecipeParser, NotesBecomeTimedPitchedEvents) {
    const Recipe r = RecipeParser::parse(
        "tempo 120   # half a second a beat\n"
        "meter 2\n"
        "length 4 bars\n"
        "instrument a sine legato=0.5\n"
        "notes a A4:1 r:1 | C4+F#4:2@0.5 |\n"
        "notes a bar=3 repeat=2 Bb3:1\n",
        "AssetTest", "t.snd");
    EXPECT_DOUBLE_EQ(r.length, 4.0);
    struct Expected {
        double at, freq, dur, velocity;
    };
    // A beat is 0.5 s and a bar of two beats 1 s. A4 lasts one beat, halved by legato to 0.25 s;
    // the rest makes no event but moves time on to 1.0. The chord gives two events of 2 beats *
    // 0.5 s * 0.5 = 0.5 s at velocity 0.5. Bar 3 starts at 2.0, and the repeat follows one beat
    // later at 2.5.
    const Expected expected[] = {
        {0.0, 440.0, 0.25, 1},   {1.0, 261.626, 0.5, 0.5}, {1.0, 369.994, 0.5, 0.5},
        {2.0, 233.082, 0.25, 1}, {2.5, 233.082, 0.25, 1},
    };
    // Asserted rather than expected, because the loop indexes both lists by the same number.
    ASSERT_EQ(r.events.size(), std::size(expected));
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.events[i].at, expected[i].at, 1e-9);
        EXPECT_NEAR(r.events[i].freq, expected[i].freq, 0.01);
        EXPECT_NEAR(r.events[i].dur, expected[i].dur, 1e-9);
        EXPECT_DOUBLE_EQ(r.events[i].velocity, expected[i].velocity);
    }
}

TEST(SoundRenderer, PitchAndPanComeOutAsWritten) {
    struct Case {
        std::string voice;
        double freq;
    };
    const Case cases[] = {
        {"sine freq=A4", 440}, {"triangle freq=220", 220}, {"square freq=C5", 523.25}, {"saw freq=330", 330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        const AudioBuffer b =
            renderFinished("length 1\nchannels 2\nvoice " + c.voice + " dur=1 pan=-1 lowpass=2000\n");
        int crossings = 0;
        // Counts sign changes over 35280 frames, 0.8 s, leaving out 0.1 s at each end where the
        // sound fades. A cycle has two crossings, so 440 Hz gives about 704, and 704 / 2 / 0.8 =
        // 440.
        for (std::size_t i = 4410; i < 39690; ++i) crossings += (b.left[i] >= 0) != (b.left[i - 1] >= 0);
        EXPECT_NEAR(crossings / 2.0 / 0.8, c.freq, c.freq * 0.01);
        EXPECT_LT(maxAbs(b.right, 0, b.frames()), kLsb);
    }
}

TEST(SoundRenderer, OutputIsTheSameOnEveryRunAndTheSeedChangesIt) {
    // Noise, random pan and scattered repeats all draw on random numbers, so a source that was not
    // seeded would show up here.
    const std::string text =
        "length 0.5\nchannels 2\nvoice noise dur=0.4 color=pink pan=-1~1 count=4 spread=0.2\n";
    const AudioBuffer a = renderFinished(text);
    const AudioBuffer b = renderFinished(text);
    // The recipe name is the same in all three renders, so the seed line is the only difference.
    const AudioBuffer c = renderFinished("seed 9\n" + text);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_NE(a.left, c.left);
}

TEST(SoundRenderer, LoopsJoinWithoutAJumpEvenWithTailsAndEchoesAcrossTheEnd) {
    // A tone and a noise burst that run past the end, a room and echoes: all of it must continue at the
    // start.
    const AudioBuffer b = renderFinished(
        "length 1\nchannels 2\nloop\n"
        "voice sine at=0.7 dur=0.6 freq=441 attack=0.01 release=0.05 pan=-0.5\n"
        "voice noise at=0.85 dur=0.3 lowpass=1500 attack=0.01 release=0.1\n"
        "delay time=0.3 feedback=0.5 mix=0.4\nreverb mix=0.3 size=0.7\n");
    // Tails must be folded back into the loop, not added to its length.
    ASSERT_EQ(b.frames(), 44100u);
    EXPECT_TRUE(joinsWithoutAJump(b.left));
    EXPECT_TRUE(joinsWithoutAJump(b.right));
    EXPECT_GT(maxAbs(b.left, 0, 441), 0.05) << "the tone must sound across the seam";
    // The check itself sees a loop cut a quarter period short.
    std::vector<double> cut(b.left.begin(), b.left.end() - 25);
    EXPECT_FALSE(joinsWithoutAJump(cut));
}

TEST(Mastering, OneShotsStartAndEndInSilenceEvenWhenCutShort) {
    // All three voices outlast the 0.25 s sound, so their own release cannot provide the silent
    // end. The square also has no attack, so its silent start cannot come from its envelope.
    for (const std::string voice :
         {"sine freq=200 dur=2", "noise dur=2", "square freq=90 dur=0.3 attack=0"}) {
        SCOPED_TRACE(voice);
        const AudioBuffer b = renderFinished("length 0.25\nvoice " + voice + "\n");
        EXPECT_EQ(b.left.front(), 0.0);
        EXPECT_EQ(b.left.back(), 0.0);
        EXPECT_LT(maxAbs(b.left, 0, 22), 0.1);                         // the first half millisecond
        EXPECT_LT(maxAbs(b.left, b.frames() - 22, b.frames()), 0.05);  // the last
    }
}

TEST(Mastering, EverySoundReachesItsLoudnessUnderTheCeiling) {
    struct Case {
        std::string text;
        double target;
    };
    // The targets are -16 dB, shifted by the recipe's level line: -6 gives -22. Input gains range
    // from 0.001 to 4, so the result must not depend on how loud the voices were written.
    const Case cases[] = {
        {"length 1\nvoice sine dur=0.9 gain=0.001\n", -16},                          // very quiet input
        {"length 1\nchannels 2\nvoice noise dur=0.9 gain=4 pan=0.7\n", -16},         // far too loud
        {"length 0.05\nvoice noise dur=0.01 decay=0.01 sustain=0 gain=0.3\n", -16},  // a short tick
        {"length 2\nvoice noise dur=0.02 decay=0.02 sustain=0\nvoice sine at=1 dur=0.8 gain=0.01\n", -16},
        {"length 1\nlevel -6\nloop\nvoice saw freq=110 dur=1 attack=0.2 release=0.2\n", -22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AudioBuffer b = renderFinished(c.text);
        // Measured with the test's own meter, so a mistake in the mastering stage's measurement
        // cannot cancel itself out.
        EXPECT_NEAR(measureLoudnessDb(b), c.target, 0.5);
        EXPECT_LE(peak(b), Mastering::kCeiling);
    }
}

TEST(WavFile, WritesAndReadsSixteenBitPcm) {
    const fs::path file = fs::temp_directory_path() / ("tb_synth_wav_" + std::to_string(::getpid()) + ".wav");
    for (int channels : {1, 2}) {
        AudioBuffer b;
        b.channels = channels;
        // The last values lie outside -1 to 1 and must be clipped on writing; wrapping round would
        // turn a loud peak into one of the opposite sign.
        b.left = {0.0, 0.5, -0.5, 1.0, -1.0, 2.0};
        if (channels == 2)
            b.right = {0.25, -0.25, 0.0, 0.1, -0.1, -3.0};
        WavFile::write(file, b);
        // A 44-byte header plus 6 frames of 2 bytes per channel: 56 bytes for mono, 68 for stereo.
        EXPECT_EQ(fs::file_size(file), 44 + 6 * 2 * static_cast<std::uintmax_t>(channels));
        const AudioBuffer r = WavFile::read(file);
        ASSERT_EQ(r.channels, channels);
        ASSERT_EQ(r.frames(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(r.left[i], std::clamp(b.left[i], -1.0, 1.0), kLsb);
            if (channels == 2) {
                EXPECT_NEAR(r.right[i], std::clamp(b.right[i], -1.0, 1.0), kLsb);
            }
        }
    }
    // Opening the stream empties the old file first. The new content has the RIFF and WAVE marks
    // in their places but no usable chunks, so checking the marks alone would not be enough to
    // refuse it.
    std::ofstream(file) << "RIFF....WAVEjunk";
    EXPECT_THROW(WavFile::read(file), std::runtime_error);
    fs::remove(file);
}

// The game's own sounds, built once from assets/sounds.
class GameSounds : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The tests share the finished files and the
    // manifest and must only read them.
    static void SetUpTestSuite() {
        out_ = fs::temp_directory_path() / ("tb_synth_game_" + std::to_string(::getpid()));
        SoundLibrary::build(TB_SOUND_RECIPE_DIR, out_);
        std::ifstream in(out_ / SoundLibrary::kManifest);
        std::stringstream text;
        text << in.rdbuf();
        // Picks out pairs of "name": "file" from the manifest text; a name may hold only letters,
        // digits and underscores.
        const std::regex entry("\"([A-Za-z0-9_]+)\"\\s*:\\s*\"([^\"]+)\"");
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), entry), end; it != end; ++it)
            manifest_[(*it)[1]] = (*it)[2];
    }
    static void TearDownTestSuite() { fs::remove_all(out_); }

    // Parses the recipe again, because the tests need its loop and level settings as well as the
    // samples in the WAV file.
    static Recipe recipeOf(const std::string& name) {
        return RecipeParser::parseFile(fs::path(TB_SOUND_RECIPE_DIR) / (name + ".snd"));
    }

    static inline fs::path out_;
    static inline std::map<std::string, std::string> manifest_;
};

TEST_F(GameSounds, ManifestNamesEverySoundTheGameAsksForAndEachHasItsFile) {
    const char* required[] = {
        "AssetMenuMusic", "AssetLevelMusic", "AssetSoundClick", "AssetSoundGateOpen", "AssetSoundGateClose",
        "AssetSoundWin",  "AssetSoundLost",  "AssetSound01",    "AssetSound02",       "AssetSound03",
        "AssetSound04",   "AssetSound06",    "AssetSound07",    "AssetSound08",       "AssetSound09",
        "AssetSound10",   "AssetSound11",    "AssetSound12",    "AssetSound13",       "AssetSound14",
        "AssetSound15",   "AssetSound16",    "AssetSound18",    "AssetSound18_2",     "AssetSound19",
        "AssetSound20",   "AssetSound21",    "AssetSound555"};
    // Expected rather than asserted, so one run reports all missing names. The manifest may hold
    // further sounds, and the loop below checks those as well.
    for (const char* name : required) EXPECT_TRUE(manifest_.count(name)) << name;
    ASSERT_FALSE(manifest_.empty());
    for (const auto& [name, file] : manifest_) {
        SCOPED_TRACE(name);
        EXPECT_EQ(file, name + ".wav");
        ASSERT_TRUE(fs::exists(out_ / file));
        EXPECT_NO_THROW(WavFile::read(out_ / file));
    }
}

TEST_F(GameSounds, EffectsStartAndEndInSilenceAndLoopsJoinSeamlessly) {
    for (const auto& [name, file] : manifest_) {
        SCOPED_TRACE(name);
        const AudioBuffer b = WavFile::read(out_ / file);
        const Recipe recipe = recipeOf(name);
        // The checks at the end take the last 22 frames, and on a shorter side the subtraction
        // would wrap round.
        ASSERT_GT(b.frames(), 100u);
        // A mono sound checks its left side twice, which avoids reading an empty right side.
        for (const std::vector<double>* side : {&b.left, b.channels == 2 ? &b.right : &b.left}) {
            if (recipe.loop) {
                EXPECT_TRUE(joinsWithoutAJump(*side));
            } else {
                // A single 16-bit step is allowed here, where the mastering test on unrounded
                // samples demands exactly 0.
                EXPECT_LE(std::abs(side->front()), kLsb);
                EXPECT_LE(std::abs(side->back()), kLsb);
                EXPECT_LT(maxAbs(*side, 0, 22), 0.15);
                EXPECT_LT(maxAbs(*side, side->size() - 22, side->size()), 0.05);
            }
        }
    }
}

TEST_F(GameSounds, LoudnessIsNormalisedAndMusicLoopsRunTwentyToFortySeconds) {
    for (const auto& [name, file] : manifest_) {
        SCOPED_TRACE(name);
        const AudioBuffer b = WavFile::read(out_ / file);
        const Recipe recipe = recipeOf(name);
        // The target depends on the recipe, so a sound with its own level line is held to that
        // level. The tolerance is twice that of the inline recipes.
        EXPECT_NEAR(measureLoudnessDb(b), Mastering::targetDb(recipe), 1.0);
        // Rounding to 16 bits can lift a sample at the ceiling by up to one step.
        EXPECT_LE(peak(b), Mastering::kCeiling + kLsb);
        // Music is recognised by its name alone, so a new piece has to contain "Music" to be held
        // to these rules.
        if (name.find("Music") != std::string::npos) {
            EXPECT_TRUE(recipe.loop);
            EXPECT_GE(b.seconds(), 20.0);
            EXPECT_LE(b.seconds(), 40.0);
        }
    }
}

}  // namespace
