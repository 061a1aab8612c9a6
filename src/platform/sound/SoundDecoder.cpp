/*
 * Turns Ogg Vorbis data, from a path or from memory, into whole sample buffers or just a frame
 * count, by opening a SoundStream with no loops from frame 0. Each call has its own stream and
 * shares no state with other calls. Failures come back as an empty result or false, with the
 * reason in `why`.
 */
#include "platform/sound/SoundDecoder.h"

#include <cstring>

#include "platform/sound/SoundStream.h"

namespace platform {

namespace {

// Reads a whole play of `frames` frames from an open stream into `out`.
bool readWhole(SoundStream& stream, int channels, std::size_t frames, std::uint8_t* out, std::string& why) {
    // Two bytes per sample. A stream that ends early still succeeds, because read() fills the rest
    // with silence; only damage makes this fail.
    stream.read(out, frames * static_cast<std::size_t>(channels) * 2);
    if (stream.damaged()) {
        why = "a damaged Ogg Vorbis stream";
        return false;
    }
    return true;
}

}  // namespace

bool haveOggVorbisDecoder() {
#ifdef TB_HAVE_VORBISFILE
    return true;
#else
    return false;
#endif
}

std::optional<std::size_t> oggVorbisFrames(const std::string& path, int rate, int channels,
                                           std::string& why) {
    // Opening already checks rate and channels and learns the length, so no audio is read here.
    auto stream = SoundStream::open(path, rate, channels, 0, 0, why);
    if (!stream)
        return std::nullopt;
    return stream->frames();
}

std::optional<std::vector<std::uint8_t>> decodeOggVorbis(const std::string& path, int rate, int channels,
                                                         std::string& why) {
    auto stream = SoundStream::open(path, rate, channels, 0, 0, why);
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> pcm(stream->frames() * channels * 2);
    // On damage the partly filled buffer is dropped, unlike in the in-memory version, which leaves
    // it with the caller.
    if (!readWhole(*stream, channels, stream->frames(), pcm.data(), why))
        return std::nullopt;
    return pcm;
}

std::optional<std::size_t> oggVorbisFrames(std::span<const std::uint8_t> bytes, int rate, int channels,
                                           std::string& why) {
    auto stream = SoundStream::open(bytes, rate, channels, 0, 0, why);
    if (!stream)
        return std::nullopt;
    return stream->frames();
}

bool decodeOggVorbis(std::span<const std::uint8_t> bytes, int channels, std::size_t frames, std::uint8_t* out,
                     std::string& why) {
    // Rate 0 skips the rate check, so the caller must have checked the bytes with
    // oggVorbisFrames() before.
    auto stream = SoundStream::open(bytes, 0, channels, 0, 0, why);
    if (!stream) {
        // No stream means no read() to fill `out`, so it is silenced here to leave the caller
        // defined samples.
        std::memset(out, 0, frames * static_cast<std::size_t>(channels) * 2);
        return false;
    }
    return readWhole(*stream, channels, frames, out, why);
}

}  // namespace platform
