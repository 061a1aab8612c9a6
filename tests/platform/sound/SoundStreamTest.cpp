/*
 * Checks that a stream handing out decoded Ogg Vorbis sound piece by piece gives, byte for byte,
 * what a decode of the same file in one go gives. The fixture writes two short tones into a
 * directory of its own; the first test opens streams on a file's path and on its bytes, reads them
 * past their end and compares the result with an expected buffer built from the full decode. The
 * other test covers endless looping and input that must be turned away with a reason.
 */
#include "platform/sound/SoundStream.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OggTone.h"
#include "platform/sound/SoundDecoder.h"

namespace fs = std::filesystem;
using platform::SoundStream;

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kFrameBytes = 4;  // the mixer's: 16-bit stereo

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tones are written once for the whole suite, as the tests only read them. The process id in
// the directory name keeps test processes running side by side from deleting each other's files.
class SoundStreamTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("tb_stream_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeOggTone(dir_ / "mono.ogg", 1.3, 1, 0.5);
        writeOggTone(dir_ / "stereo.ogg", 1.3, 2, 0.5, 0.25);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static inline fs::path dir_;
};

TEST_F(SoundStreamTest, APlayReadsTheWholeDecodeFromItsStartFrameOverItsPassesThenSilence) {
    struct Case {
        const char* file;
        double startSeconds;
        int loops;
        std::size_t pieceBytes;  // what the mixer asks for at a time
    };
    const Case cases[] = {
        {"mono.ogg", 0, 0, 4096},        {"stereo.ogg", 0, 0, 4096},    {"mono.ogg", 0.7, 0, 4 * 997},
        {"stereo.ogg", 0.7, 2, 4 * 997}, {"mono.ogg", 0.7, 2, 4096},    {"stereo.ogg", 0, 1, 4 * 3},
        {"mono.ogg", 1.29, 1, 4 * 4096}, {"stereo.ogg", 1.29, 3, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " from " << c.startSeconds << " s, " << c.loops
                                        << " loops, by " << c.pieceBytes);
        const std::string path = (dir_ / c.file).string();
        std::string why;
        const auto whole = platform::decodeOggVorbis(path, kRate, 2, why);
        ASSERT_TRUE(whole) << why;
        const std::size_t frames = whole->size() / kFrameBytes;
        ASSERT_NEAR(static_cast<double>(frames), 1.3 * kRate, 1);
        // The cast drops any fraction of a frame. The same number cuts the expected bytes and
        // opens the stream, so rounding cannot set the two apart.
        const auto start = static_cast<std::size_t>(c.startSeconds * kRate);

        // The start frame applies to the first pass alone; each loop adds the sound from its
        // beginning. From 0.7 s with 2 loops that is about 0.6 s and then twice 1.3 s.
        std::vector<std::uint8_t> expected(whole->begin() + static_cast<std::ptrdiff_t>(start * kFrameBytes),
                                           whole->end());
        for (int i = 0; i < c.loops; ++i) expected.insert(expected.end(), whole->begin(), whole->end());
        const std::size_t sounding = expected.size();
        // 5000 frames of silence are more than the largest piece of 4096, so at least one read
        // begins after the sound has run out.
        expected.resize(sounding + 5000 * kFrameBytes, 0);

        // From the file, and from its bytes held in memory (a compressed effect's).
        const std::vector<std::uint8_t> bytes = fileBytes(path);
        for (const bool inMemory : {false, true}) {
            SCOPED_TRACE(inMemory ? "in memory" : "from the file");
            auto stream = inMemory ? SoundStream::open(bytes, kRate, 2, start, c.loops, why)
                                   : SoundStream::open(path, kRate, 2, start, c.loops, why);
            ASSERT_TRUE(stream) << why;
            EXPECT_EQ(stream->frames(), frames);
            // The last piece may reach beyond the expected bytes, hence the spare room. The 0xAB
            // shows up wherever read leaves a byte untouched.
            std::vector<std::uint8_t> got(expected.size() + c.pieceBytes, 0xAB);
            std::size_t at = 0;
            for (; at < expected.size(); at += c.pieceBytes) {
                // ended() turns true once a read has run past the last sounding byte. A piece that
                // stops exactly there leaves it false, hence > and not >=.
                EXPECT_EQ(stream->ended(), at > sounding) << "at byte " << at;
                stream->read(got.data() + at, c.pieceBytes);
            }
            got.resize(expected.size());
            EXPECT_TRUE(stream->ended());
            EXPECT_FALSE(stream->damaged());
            // The first byte that differs, for a readable failure.
            const auto differs = std::mismatch(got.begin(), got.end(), expected.begin());
            EXPECT_EQ(differs.first - got.begin(), static_cast<std::ptrdiff_t>(got.size()))
                << "of " << got.size() << " bytes, " << sounding << " sounding";
        }
        // The whole decode of the bytes is the file's.
        std::vector<std::uint8_t> decoded(frames * kFrameBytes + 64 * kFrameBytes, 0xAB);
        // The buffer has room for 64 frames more than the sound; the call has to overwrite their
        // 0xAB with zeros.
        EXPECT_TRUE(platform::decodeOggVorbis(bytes, 2, frames + 64, decoded.data(), why)) << why;
        EXPECT_TRUE(std::equal(whole->begin(), whole->end(), decoded.begin()));
        EXPECT_TRUE(std::all_of(decoded.begin() + static_cast<std::ptrdiff_t>(whole->size()), decoded.end(),
                                [](std::uint8_t b) { return b == 0; }))
            << "silence past the end";
    }
}

TEST_F(SoundStreamTest, AnEndlessPlayKeepsSoundingAndAFileTheMixerCannotTakeIsRefused) {
    std::string why;
    auto endless = SoundStream::open((dir_ / "mono.ogg").string(), kRate, 2, 0, -1, why);
    ASSERT_TRUE(endless) << why;
    std::vector<std::uint8_t> piece(4096);
    // 200 reads of 1024 frames make 204800 frames and one pass is about 57330, so the stream ends
    // up in its fourth pass.
    for (int i = 0; i < 200; ++i) endless->read(piece.data(), piece.size());  // over 4 passes
    EXPECT_FALSE(endless->ended());
    EXPECT_TRUE(std::any_of(piece.begin(), piece.end(), [](std::uint8_t b) { return b != 0; }));

    fs::path notOgg = dir_ / "not.ogg";
    std::ofstream(notOgg) << "OggS but not really";
    struct Refused {
        fs::path path;
        int rate, channels;
    };
    // The last two are good files asked for in a form they do not have: 48000 Hz from a 44100 Hz
    // file and one channel from a stereo one. open refuses these instead of converting, though it
    // does give a mono file as two channels above.
    for (const Refused& r : {Refused{dir_ / "missing.ogg", kRate, 2}, Refused{notOgg, kRate, 2},
                             Refused{dir_ / "mono.ogg", 48000, 2}, Refused{dir_ / "stereo.ogg", kRate, 1}}) {
        SCOPED_TRACE(r.path.string() + " at " + std::to_string(r.rate));
        why.clear();
        EXPECT_FALSE(SoundStream::open(r.path.string(), r.rate, r.channels, 0, 0, why));
        EXPECT_FALSE(why.empty());
        why.clear();
        const std::vector<std::uint8_t> bytes =
            fs::exists(r.path) ? fileBytes(r.path) : std::vector<std::uint8_t>{};
        EXPECT_FALSE(SoundStream::open(bytes, r.rate, r.channels, 0, 0, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
