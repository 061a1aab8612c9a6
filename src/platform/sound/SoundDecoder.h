#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Decodes an Ogg Vorbis file straight into the mixer's sample format (signed 16-bit, native byte order,
// `channels` interleaved: a mono file is spread to both sides of a stereo mixer). Safe on any thread: it
// touches no mixer state and logs nothing. Nullopt, with `why`, when the file cannot be read or decoded,
// when its rate is not `rate` (the mixer's own loader converts such files), or where the decoder is not
// built in (a build without libvorbisfile).
std::optional<std::vector<std::uint8_t>> decodeOggVorbis(const std::string& path, int rate, int channels,
                                                         std::string& why);

// The number of frames of a file the mixer can take (as decodeOggVorbis checks it; nullopt with `why`
// otherwise).
std::optional<std::size_t> oggVorbisFrames(const std::string& path, int rate, int channels, std::string& why);

// The same for a file's bytes held in memory, from its headers, without decoding its audio.
std::optional<std::size_t> oggVorbisFrames(std::span<const std::uint8_t> bytes, int rate, int channels,
                                           std::string& why);
// Decodes `frames` frames of a file's bytes into `out`, which has room for them; frames past the file's
// end are silence. False, with `why`, when the bytes cannot be decoded; `out` then holds what could be,
// and silence from where the damage begins.
bool decodeOggVorbis(std::span<const std::uint8_t> bytes, int channels, std::size_t frames, std::uint8_t* out,
                     std::string& why);

// Whether decodeOggVorbis is built in.
bool haveOggVorbisDecoder();

}  // namespace platform
