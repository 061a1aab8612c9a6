#pragma once

#include <filesystem>

#include "AudioBuffer.h"

namespace oggpack {

// Writes a sound as an Ogg Vorbis file (variable bit rate at the given quality, -0.1 to 1). The file
// decodes to exactly the buffer's number of frames. Throws std::runtime_error when it cannot be encoded
// or written.
void writeOggVorbis(const std::filesystem::path& path, const soundsynth::AudioBuffer& buffer, float quality);

}  // namespace oggpack
