/*
 * Decodes an Ogg Vorbis file piece by piece into 16-bit interleaved samples, from a path or from
 * bytes in memory. Both ways of opening end in start(), which checks the format and places the
 * stream at its first frame. From then on read() fills whatever buffer it is given, moving to the
 * next pass inside a buffer when one runs out, and writes silence once the play has ended. Without
 * libvorbisfile, opening always fails with a reason.
 */
#include "platform/sound/SoundStream.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef TB_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace platform {

#ifdef TB_HAVE_VORBISFILE

// The decoder state together with what it reads from. For a file in memory libvorbisfile holds a
// pointer to this object, so it lives on the heap and only its unique_ptr is moved.
struct SoundStream::File {
    OggVorbis_File vorbis{};
    bool open = false;
    int channels = 0;
    // A mono file is decoded here first and spread to both sides.
    std::vector<char> block;
    // A file held in memory: its bytes and the read position.
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // ov_clear() is only for a file that opened successfully, hence the flag, which is set after
    // each successful open.
    ~File() {
        if (open)
            ov_clear(&vorbis);
    }

    // libvorbisfile's reads of a file held in memory.
    static std::size_t readBytes(void* out, std::size_t size, std::size_t count, void* source) {
        auto* file = static_cast<File*>(source);
        // Only whole items are copied, as fread does: with 10 bytes left and items of 4, two are
        // given and the position moves by 8. A result of 0 tells the library that the data has
        // ended.
        const std::size_t n = size == 0 ? 0 : std::min(count, (file->bytes.size() - file->at) / size);
        if (n > 0)
            std::memcpy(out, file->bytes.data() + file->at, n * size);
        file->at += n * size;
        return n;
    }
    static int seekBytes(void* source, ogg_int64_t offset, int whence) {
        auto* file = static_cast<File*>(source);
        const auto size = static_cast<ogg_int64_t>(file->bytes.size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->at)
                                                      : size;
        // Written without adding offset to base, so a huge offset cannot overflow. With 100 bytes
        // and the position at 40, SEEK_CUR takes offsets from -40 to 60; others fail and leave the
        // position alone.
        if (offset < -base || offset > size - base)
            return -1;
        file->at = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long tellBytes(void* source) { return static_cast<long>(static_cast<File*>(source)->at); }
};

std::unique_ptr<SoundStream> SoundStream::open(const std::string& path, int rate, int channels,
                                               std::size_t startFrame, int loops, std::string& why) {
    auto file = std::make_unique<File>();
    if (ov_fopen(path.c_str(), &file->vorbis) != 0) {
        why = "not a readable Ogg Vorbis file";
        return nullptr;
    }
    file->open = true;
    return start(std::move(file), rate, channels, startFrame, loops, why);
}

std::unique_ptr<SoundStream> SoundStream::open(std::span<const std::uint8_t> bytes, int rate, int channels,
                                               std::size_t startFrame, int loops, std::string& why) {
    auto file = std::make_unique<File>();
    // Only a view is kept: the caller's bytes must outlive the stream.
    file->bytes = bytes;
    // The null entry is the close callback: the bytes belong to the caller, so there is nothing to
    // close.
    const ov_callbacks callbacks{&File::readBytes, &File::seekBytes, nullptr, &File::tellBytes};
    if (ov_open_callbacks(file.get(), &file->vorbis, nullptr, 0, callbacks) != 0) {
        why = "not a readable Ogg Vorbis file";
        return nullptr;
    }
    file->open = true;
    return start(std::move(file), rate, channels, startFrame, loops, why);
}

// Shared end of both open() calls. A rate of 0 accepts any rate, and the file may have fewer
// channels than asked for but not more. With at most two channels allowed, the only mismatch left
// is mono into stereo, which read() relies on when it spreads samples.
std::unique_ptr<SoundStream> SoundStream::start(std::unique_ptr<File> file, int rate, int channels,
                                                std::size_t startFrame, int loops, std::string& why) {
    const vorbis_info* info = ov_info(&file->vorbis, -1);
    const ogg_int64_t total = ov_pcm_total(&file->vorbis, -1);
    if (!info || (rate > 0 && info->rate != rate) || info->channels < 1 || info->channels > channels ||
        channels > 2 || total < 0) {
        why = "not at the mixer's rate and channels";
        return nullptr;
    }
    file->channels = info->channels;
    // Room for 4096 mono frames; when the channels match, read() decodes straight into the
    // caller's buffer and needs no block.
    if (file->channels != channels)
        file->block.resize(4096 * static_cast<std::size_t>(file->channels) * 2);
    std::unique_ptr<SoundStream> stream(new SoundStream());
    stream->frames_ = static_cast<std::size_t>(total);
    stream->channels_ = channels;
    stream->loopsLeft_ = loops;
    if (startFrame >= stream->frames_) {
        // Nothing of the first pass is left; the loops play on from the beginning.
        stream->readThisPass_ = true;
        // The file is passed in because file_ is not set until the end. With no loops this ends
        // the stream at once; otherwise it uses up one loop.
        stream->nextPass(*file);
    } else if (startFrame > 0 && ov_pcm_seek(&file->vorbis, static_cast<ogg_int64_t>(startFrame)) != 0) {
        why = "cannot seek in the Ogg Vorbis stream";
        return nullptr;
    }
    stream->file_ = std::move(file);
    return stream;
}

// Defined here, where File is a complete type, as the unique_ptr that holds it needs for deletion.
SoundStream::~SoundStream() = default;

void SoundStream::nextPass(File& file) {
    // A pass that gave nothing would give nothing again: the play ends rather than spin.
    if (loopsLeft_ == 0 || !readThisPass_ || ov_raw_seek(&file.vorbis, 0) != 0) {
        ended_ = true;
        return;
    }
    // A negative count is left as it is and so never reaches 0: the stream loops endlessly. A
    // count of 2 gives three passes in all.
    if (loopsLeft_ > 0)
        --loopsLeft_;
    // Set again by the first samples of the new pass; an empty file with endless loops therefore
    // ends at its next end of data.
    readThisPass_ = false;
}

// Fills all of `out` whatever happens. ov_read() may give far less than asked, so the loop goes on
// until the frames are filled or the stream has ended.
void SoundStream::read(std::uint8_t* out, std::size_t bytes) {
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    std::size_t frames = bytes / frameBytes;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    int section = 0;
    while (frames > 0 && !ended_) {
        File& f = *file_;
        const bool spread = f.channels != channels_;
        char* target = spread ? f.block.data() : reinterpret_cast<char*>(out);
        // Never more than the frames asked for: what ov_read gives is used whole.
        const std::size_t room =
            spread ? std::min(f.block.size(), frames * static_cast<std::size_t>(f.channels) * 2)
                   : frames * frameBytes;
        // The cap keeps the size within an int. The arguments after it ask for native byte order,
        // 2-byte words and signed samples.
        const long got = ov_read(&f.vorbis, target, static_cast<int>(std::min<std::size_t>(room, 1 << 20)),
                                 bigEndian, 2, 1, &section);
        if (got == OV_HOLE)
            continue;  // a gap in the data: the samples go on after it
        // Other errors are final: the samples decoded so far stay in the buffer and the rest
        // becomes silence.
        if (got < 0) {
            damaged_ = true;
            ended_ = true;
            break;
        }
        // End of the pass: the next one continues in this same buffer, so loops join without a
        // gap.
        if (got == 0) {
            nextPass(f);
            continue;
        }
        readThisPass_ = true;
        // Bytes to frames of the file's own channel count: 4096 bytes of mono are 2048 frames,
        // which take 8192 bytes in a stereo `out`.
        const std::size_t n = std::min(static_cast<std::size_t>(got) / 2 / f.channels, frames);
        if (spread) {
            // Each 2-byte mono sample is written twice, as the left and right halves of a 4-byte
            // frame.
            for (std::size_t i = 0; i < n; ++i) {
                std::memcpy(out + i * 4, target + i * 2, 2);
                std::memcpy(out + i * 4 + 2, target + i * 2, 2);
            }
        }
        out += n * frameBytes;
        frames -= n;
    }
    // Silences the frames not filled and any odd bytes after the last whole frame: a request for
    // 10 bytes of stereo is two frames and 2 zero bytes.
    std::memset(out, 0, frames * frameBytes + bytes % frameBytes);
}

#else

// Empty, but it must be defined for the destructor below to compile.
struct SoundStream::File {};

std::unique_ptr<SoundStream> SoundStream::open(const std::string&, int, int, std::size_t, int,
                                               std::string& why) {
    why = "no Ogg Vorbis decoder in this build";
    return nullptr;
}

std::unique_ptr<SoundStream> SoundStream::open(std::span<const std::uint8_t>, int, int, std::size_t, int,
                                               std::string& why) {
    why = "no Ogg Vorbis decoder in this build";
    return nullptr;
}

SoundStream::~SoundStream() = default;

void SoundStream::nextPass(File&) {
    ended_ = true;
}

void SoundStream::read(std::uint8_t* out, std::size_t bytes) {
    std::memset(out, 0, bytes);
}

#endif

}  // namespace platform
