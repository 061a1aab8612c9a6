#include "platform/sound/SoundDecoder.h"

#include "platform/sound/SoundStream.h"

namespace platform {

bool haveOggVorbisDecoder() {
#ifdef TB_HAVE_VORBISFILE
    return true;
#else
    return false;
#endif
}

std::optional<std::size_t> oggVorbisFrames(const std::string& path, int rate, int channels,
                                           std::string& why) {
    auto stream = SoundStream::open(path, rate, channels, 0, 0, why);
    if (!stream)
        return std::nullopt;
    return stream->frames();
}

bool decodeOggVorbisPart(const std::string& path, int channels, std::size_t from, std::size_t to,
                         std::uint8_t* out, std::string& why) {
    if (from >= to)
        return true;
    auto stream = SoundStream::open(path, 0, channels, from, 0, why);
    if (!stream)
        return false;
    // Frames beyond the file's end read as silence.
    stream->read(out, (to - from) * static_cast<std::size_t>(channels) * 2);
    if (stream->damaged()) {
        why = "a damaged Ogg Vorbis stream";
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> decodeOggVorbis(const std::string& path, int rate, int channels,
                                                         std::string& why) {
    const auto frames = oggVorbisFrames(path, rate, channels, why);
    if (!frames)
        return std::nullopt;
    std::vector<std::uint8_t> pcm(*frames * channels * 2);
    if (!decodeOggVorbisPart(path, channels, 0, *frames, pcm.data(), why))
        return std::nullopt;
    return pcm;
}

}  // namespace platform
