#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A sound in the mixer's own sample format, shared by every channel that plays it (SoundSystem makes them).
// Most are decoded once, whole; a streamed sound (a long one: a music track) holds no samples but its
// Ogg Vorbis file's path and length, and each play decodes it from the file as it plays (SoundStream).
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

    // Where the sound came from (its file path), for log lines; a streamed sound is played from there.
    const std::string& source() const { return source_; }
    bool streamed() const { return streamedFrames_ > 0; }
    bool silent() const { return frames() == 0; }
    std::size_t frames() const {
        return streamed() ? streamedFrames_ : frameBytes_ > 0 ? pcm_.size() / frameBytes_ : 0;
    }
    double durationMs() const { return rate_ > 0 ? frames() * 1000.0 / rate_ : 0.0; }

    int frameBytes() const { return frameBytes_; }
    int rate() const { return rate_; }
    // The samples; empty for a streamed sound.
    const std::vector<std::uint8_t>& pcm() const { return pcm_; }

    // The first frame at or after the given position, clamped to [0, frames()].
    std::size_t frameAt(double ms) const;

  private:
    std::vector<std::uint8_t> pcm_;
    std::size_t streamedFrames_ = 0;
    int frameBytes_;
    int rate_;
    std::string source_;
};

}  // namespace platform
