#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// One play of a streamed sound: its Ogg Vorbis file decoded piece by piece, straight into the mixer's sample
// format (signed 16-bit, native byte order, `channels` interleaved; a mono file is spread to both sides), as
// the mixer asks for more. The play starts at a frame and runs to the sound's end, then `loops` further
// passes over the whole sound (negative: until stopped), joined without a gap; after the last pass it reads
// silence.
//
// Opened on the main thread; read by the mixer's thread alone from then on (in the web build the mixer
// runs in the page's audio callback, on the main thread). read() allocates nothing and takes no lock.
// Where the decoder is not built in (a build without libvorbisfile) open() gives null.
class SoundStream {
  public:
    // Null, with `why`, when the file cannot be read or is not at the mixer's rate and channels.
    static std::unique_ptr<SoundStream> open(const std::string& path, int rate, int channels,
                                             std::size_t startFrame, int loops, std::string& why);
    // The same over a file's bytes held in memory, which must outlive the stream.
    static std::unique_ptr<SoundStream> open(std::span<const std::uint8_t> bytes, int rate, int channels,
                                             std::size_t startFrame, int loops, std::string& why);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Fills `out` with the next `bytes` bytes of the play.
    void read(std::uint8_t* out, std::size_t bytes);

    // The sound's length in frames (one pass).
    std::size_t frames() const { return frames_; }
    // Whether the last pass has played out, and whether the play ended early on damaged data.
    bool ended() const { return ended_; }
    bool damaged() const { return damaged_; }

  private:
    struct File;
    SoundStream() = default;
    // The checks and the start position of both opens, over a file already opened into `file`.
    static std::unique_ptr<SoundStream> start(std::unique_ptr<File> file, int rate, int channels,
                                              std::size_t startFrame, int loops, std::string& why);
    // At the end of a pass: back to the beginning for the next, or the end of the play.
    void nextPass(File& file);

    std::unique_ptr<File> file_;
    std::size_t frames_ = 0;
    // Not read where the decoder is not built in (no stream is ever opened there).
    [[maybe_unused]] int channels_ = 0;
    [[maybe_unused]] int loopsLeft_ = 0;
    [[maybe_unused]] bool readThisPass_ = false;
    bool ended_ = false;
    bool damaged_ = false;
};

}  // namespace platform
