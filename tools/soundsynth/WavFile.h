#pragma once

#include <filesystem>

#include "AudioBuffer.h"

namespace soundsynth {

// 16-bit PCM WAV files at 44100 Hz, mono or stereo.
class WavFile {
  public:
    // Writes the buffer, each sample rounded to 16 bits. Throws std::runtime_error when the file cannot be
    // written.
    static void write(const std::filesystem::path& path, const AudioBuffer& buffer);

    // Reads a file written by write() (16-bit PCM, 1 or 2 channels, 44100 Hz). Throws std::runtime_error
    // for anything else.
    static AudioBuffer read(const std::filesystem::path& path);
};

}  // namespace soundsynth
