#include "platform/sound/Sound.h"

#include <cmath>

namespace platform {

Sound::Sound(std::vector<std::uint8_t> pcm, int frameBytes, int rate, std::string source)
    : pcm_(std::move(pcm)), frameBytes_(frameBytes), rate_(rate), source_(std::move(source)) {
    if (frameBytes_ > 0)
        pcm_.resize(pcm_.size() - pcm_.size() % frameBytes_);
}

Sound::Sound(Streamed streamed, int frameBytes, int rate, std::string source)
    : streamedFrames_(frameBytes > 0 ? streamed.frames : 0),
      frameBytes_(frameBytes),
      rate_(rate),
      source_(std::move(source)) {}

std::size_t Sound::frameAt(double ms) const {
    if (!(ms > 0) || rate_ <= 0)
        return 0;
    const double frame = std::ceil(ms * rate_ / 1000.0 - 1e-9);
    if (frame >= static_cast<double>(frames()))
        return frames();
    return static_cast<std::size_t>(frame);
}

}  // namespace platform
