#pragma once

#include <cmath>
#include <filesystem>

#include "AudioBuffer.h"
#include "OggEncoder.h"

// Writes an Ogg Vorbis file (the package's encoder, tools/oggpack) of a 441 Hz sine at 44100 Hz: mono at
// `left`, or stereo with the given amplitude on each side.
inline void writeOggTone(const std::filesystem::path& path, double seconds, int channels, double left,
                         double right = 0) {
    soundsynth::AudioBuffer buffer;
    buffer.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * soundsynth::AudioBuffer::kRate);
    buffer.left.resize(frames);
    if (channels == 2)
        buffer.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / soundsynth::AudioBuffer::kRate);
        buffer.left[i] = left * s;
        if (channels == 2)
            buffer.right[i] = right * s;
    }
    oggpack::writeOggVorbis(path, buffer, 0.4f);
}
