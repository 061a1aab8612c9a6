/*
 * Keeps a sound in one of three forms: ready PCM, streamed with just a frame count, or compressed
 * data that decoded() later swaps for PCM. A frame size of zero or less gives no frames.
 */
#include "platform/sound/Sound.h"

#include <cmath>

namespace platform {

Sound::Sound(std::vector<std::uint8_t> pcm, int frameBytes, int rate, std::string source)
    : pcm_(std::move(pcm)), frameBytes_(frameBytes), rate_(rate), source_(std::move(source)) {
    if (frameBytes_ > 0) {
        // Drops an incomplete last frame: 10 bytes at 4 per frame become 8, or 2 frames.
        pcm_.resize(pcm_.size() - pcm_.size() % frameBytes_);
        frames_ = pcm_.size() / frameBytes_;
    }
}

Sound::Sound(Streamed streamed, int frameBytes, int rate, std::string source)
    : frames_(frameBytes > 0 ? streamed.frames : 0),
      streamed_(frames_ > 0),
      frameBytes_(frameBytes),
      rate_(rate),
      source_(std::move(source)) {}

Sound::Sound(Compressed compressed, int frameBytes, int rate, std::string source)
    : frames_(frameBytes > 0 && !compressed.ogg.empty() ? compressed.frames : 0),
      frameBytes_(frameBytes),
      rate_(rate),
      source_(std::move(source)) {
    if (frames_ > 0)
        ogg_ = std::move(compressed.ogg);
}

void Sound::decoded(std::vector<std::uint8_t> pcm) const {
    // Cuts or zero-fills to the promised frame count, so positions computed earlier stay valid.
    pcm.resize(frames_ * static_cast<std::size_t>(frameBytes_));
    pcm_ = std::move(pcm);
    // Swapping with an empty vector frees the memory, which clear() would not.
    std::vector<std::uint8_t>().swap(ogg_);
    decoding_ = false;
}

std::size_t Sound::frameAt(double ms) const {
    if (!(ms > 0) || rate_ <= 0)
        return 0;
    // Rounds up: 1 ms at 44100 Hz is 44.1, so frame 45. The small subtraction keeps rounding noise
    // above a whole number from adding a frame.
    const double frame = std::ceil(ms * rate_ / 1000.0 - 1e-9);
    if (frame >= static_cast<double>(frames()))
        return frames();
    return static_cast<std::size_t>(frame);
}

}  // namespace platform
