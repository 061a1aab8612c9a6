/*
 * Converts between sample buffers and WAV files. Writing assembles a fixed 44-byte header and the
 * interleaved samples in memory, then stores them in one go. Reading loads the whole file and
 * walks its chunks until it has a format chunk followed by a data chunk, skipping unknown ones.
 * Both directions share the scale of 32767, so a written sample reads back to within rounding.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace soundsynth {

namespace {

// Emits the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The top byte is widened to unsigned before the shift, since a value of 128 or more moved up 24
// bits does not fit a signed int.
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Clamping comes before the conversion because a value outside the 16-bit range could not be cast
// meaningfully. The scale is symmetric: -1 gives -32767, and 0.5 gives 16384.
std::int16_t quantise(double s) {
    const double v = std::round(std::clamp(s, -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(v);
}

}  // namespace

void WavFile::write(const std::filesystem::path& path, const AudioBuffer& buffer) {
    // Any channel count other than 2 is written as mono from the left samples.
    const std::uint32_t channels = buffer.channels == 2 ? 2 : 1;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.frames() * channels * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, AudioBuffer::kRate);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo. These must agree with the
    // channel count and the 16 bits per sample.
    put32(out, AudioBuffer::kRate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        // The cast to unsigned keeps the two's complement bits, so -1 is stored as FF FF.
        put16(out, static_cast<std::uint16_t>(quantise(buffer.left[i])));
        if (channels == 2)
            put16(out, static_cast<std::uint16_t>(quantise(buffer.right[i])));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error(path.string() + ": cannot be written");
}

AudioBuffer WavFile::read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(path.string() + ": cannot be read");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    auto bad = [&](const char* why) { return std::runtime_error(path.string() + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw bad("not a WAV file");
    int channels = 0;
    AudioBuffer buffer;
    bool haveFormat = false;
    // Each chunk starts with a 4-byte id and a 4-byte size; fewer than 8 bytes left over end the
    // walk.
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + pos;
        const std::uint32_t size = get32(chunk + 4);
        if (pos + 8 + size > bytes.size())
            throw bad("truncated chunk");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                throw bad("short format chunk");
            // Offsets count from the chunk's id, so its fields begin at 8: format tag at 8,
            // channels at 10, sample rate at 12, bits per sample at 22.
            channels = get16(chunk + 10);
            if (get16(chunk + 8) != 1 || get16(chunk + 22) != 16 || get32(chunk + 12) != AudioBuffer::kRate ||
                (channels != 1 && channels != 2))
                throw bad("not 16-bit PCM at 44100 Hz, mono or stereo");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format chunk, channels is still 0 and the frame count below would divide
            // by zero.
            if (!haveFormat)
                throw bad("data before format");
            buffer.channels = channels;
            // Integer division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
            const std::size_t frames = size / (2 * channels);
            buffer.left.resize(frames);
            if (channels == 2)
                buffer.right.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const unsigned char* s = chunk + 8 + i * 2 * channels;
                // The inverse of quantise(). A file holding -32768 yields a value slightly below
                // -1.
                buffer.left[i] = static_cast<std::int16_t>(get16(s)) / 32767.0;
                if (channels == 2)
                    buffer.right[i] = static_cast<std::int16_t>(get16(s + 2)) / 32767.0;
            }
            return buffer;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a size of 5 moves on
        // by 14.
        pos += 8 + size + (size & 1);
    }
    throw bad("no data chunk");
}

}  // namespace soundsynth
