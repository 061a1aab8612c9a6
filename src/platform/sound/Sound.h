#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A sound in the mixer's own sample format, shared by every channel that plays it (SoundSystem makes them).
// Three kinds:
// - decoded: its samples, whole;
// - compressed (an effect of the game): its Ogg Vorbis file's bytes, checked at load, until its first play
//   has the sound system decode it; from then on it holds the samples as a decoded sound does;
// - streamed (a long one: a music track): no samples but its file's path and length, and each play decodes
//   it from the file as it plays (SoundStream).
// A silent sound holds no samples: the audio device was unavailable when it was loaded, or the file held
// no audio; playing it gives no channel.
class Sound {
  public:
    // pcm: interleaved frames of frameBytes bytes each, at rate frames per second.
    Sound(std::vector<std::uint8_t> pcm, int frameBytes, int rate, std::string source);
    // A streamed sound of that many frames, played from the file `source`.
    struct Streamed {
        std::size_t frames = 0;
    };
    Sound(Streamed streamed, int frameBytes, int rate, std::string source);
    // A compressed sound: the bytes of an Ogg Vorbis file that decodes to that many frames.
    struct Compressed {
        std::vector<std::uint8_t> ogg;
        std::size_t frames = 0;
    };
    Sound(Compressed compressed, int frameBytes, int rate, std::string source);

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Where the sound came from (its file path), for log lines; a streamed sound is played from there.
    const std::string& source() const { return source_; }
    bool streamed() const { return streamed_; }
    // Whether the samples are still to be decoded from the file's bytes.
    bool compressed() const { return !ogg_.empty(); }
    bool silent() const { return frames_ == 0; }
    std::size_t frames() const { return frames_; }
    double durationMs() const { return rate_ > 0 ? frames() * 1000.0 / rate_ : 0.0; }

    int frameBytes() const { return frameBytes_; }
    int rate() const { return rate_; }
    // The samples; empty for a streamed sound and for a compressed one.
    const std::vector<std::uint8_t>& pcm() const { return pcm_; }
    // The Ogg Vorbis file's bytes of a compressed sound; empty for the others.
    const std::vector<std::uint8_t>& ogg() const { return ogg_; }

    // The first frame at or after the given position, clamped to [0, frames()].
    std::size_t frameAt(double ms) const;

  private:
    friend class SoundSystem;

    // The decode of a compressed sound is in (main thread only, while no channel reads the samples): the
    // sound holds these samples from now on and lets go of the file's bytes.
    void decoded(std::vector<std::uint8_t> pcm) const;

    // Changed once, by decoded(); a sound is otherwise shared unchanged.
    mutable std::vector<std::uint8_t> pcm_;
    mutable std::vector<std::uint8_t> ogg_;
    // A compressed sound whose decode has been asked for (main thread only).
    mutable bool decoding_ = false;
    std::size_t frames_ = 0;
    bool streamed_ = false;
    int frameBytes_;
    int rate_;
    std::string source_;
};

}  // namespace platform
