#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The same in parts, so that a long sound decodes on several threads at once: the number of frames of a
// file the mixer can take (as decodeOggVorbis checks it; nullopt with `why` otherwise), and the frames
// [from, to) decoded into `out`, which has room for them (to - from frames of `channels` samples). False,
// with `why`, when the part cannot be decoded.
std::optional<std::size_t> oggVorbisFrames(const std::string& path, int rate, int channels, std::string& why);
bool decodeOggVorbisPart(const std::string& path, int channels, std::size_t from, std::size_t to,
                         std::uint8_t* out, std::string& why);

// Whether decodeOggVorbis is built in.
bool haveOggVorbisDecoder();

}  // namespace platform
