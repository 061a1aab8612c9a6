#include "platform/sound/SoundDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef TB_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace platform {

bool haveOggVorbisDecoder() {
#ifdef TB_HAVE_VORBISFILE
    return true;
#else
    return false;
#endif
}

#ifdef TB_HAVE_VORBISFILE

namespace {

// An open file the mixer can take, closed with the object.
struct OpenFile {
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;
    std::size_t frames = 0;
    OpenFile(const std::string& path, int rate, int mixerChannels, std::string& why) {
        if (ov_fopen(path.c_str(), &file) != 0) {
            why = "not a readable Ogg Vorbis file";
            return;
        }
        open = true;
        const vorbis_info* info = ov_info(&file, -1);
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        if (!info || (rate > 0 && info->rate != rate) || info->channels < 1 ||
            info->channels > mixerChannels || mixerChannels > 2 || total < 0) {
            why = "not at the mixer's rate and channels";
            return;
        }
        channels = info->channels;
        frames = static_cast<std::size_t>(total);
    }
    ~OpenFile() {
        if (open)
            ov_clear(&file);
    }
    bool usable() const { return open && channels > 0; }
};

}  // namespace

std::optional<std::size_t> oggVorbisFrames(const std::string& path, int rate, int channels,
                                           std::string& why) {
    OpenFile f(path, rate, channels, why);
    if (!f.usable())
        return std::nullopt;
    return f.frames;
}

bool decodeOggVorbisPart(const std::string& path, int channels, std::size_t from, std::size_t to,
                         std::uint8_t* out, std::string& why) {
    OpenFile f(path, 0, channels, why);
    if (!f.usable())
        return false;
    to = std::min(to, f.frames);
    if (from >= to)
        return true;
    if (from > 0 && ov_pcm_seek(&f.file, static_cast<ogg_int64_t>(from)) != 0) {
        why = "cannot seek in the Ogg Vorbis stream";
        return false;
    }
    const int fileChannels = f.channels;
    std::vector<char> block(4096 * static_cast<std::size_t>(fileChannels) * 2);
    std::size_t at = from;
    int section = 0;
    while (at < to) {
        const long got = ov_read(&f.file, block.data(), static_cast<int>(block.size()),
                                 std::endian::native == std::endian::big ? 1 : 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0) {
            why = "a damaged Ogg Vorbis stream";
            return false;
        }
        const std::size_t frames = std::min(static_cast<std::size_t>(got) / 2 / fileChannels, to - at);
        std::uint8_t* dst = out + (at - from) * channels * 2;
        if (fileChannels == channels) {
            std::memcpy(dst, block.data(), frames * channels * 2);
        } else {
            // Mono to both sides.
            for (std::size_t i = 0; i < frames; ++i) {
                std::memcpy(dst + i * 4, block.data() + i * 2, 2);
                std::memcpy(dst + i * 4 + 2, block.data() + i * 2, 2);
            }
        }
        at += frames;
    }
    if (at < to)
        std::memset(out + (at - from) * channels * 2, 0, (to - at) * channels * 2);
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

#else

std::optional<std::vector<std::uint8_t>> decodeOggVorbis(const std::string&, int, int, std::string& why) {
    why = "no Ogg Vorbis decoder in this build";
    return std::nullopt;
}

std::optional<std::size_t> oggVorbisFrames(const std::string&, int, int, std::string& why) {
    why = "no Ogg Vorbis decoder in this build";
    return std::nullopt;
}

bool decodeOggVorbisPart(const std::string&, int, std::size_t, std::size_t, std::uint8_t*, std::string& why) {
    why = "no Ogg Vorbis decoder in this build";
    return false;
}

#endif

}  // namespace platform
