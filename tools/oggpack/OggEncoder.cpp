/*
 * Encodes a buffer of sound as an Ogg Vorbis file at a variable bit rate set by the quality.
 * Samples pass in chunks through the Vorbis analysis, which yields blocks, then packets; the Ogg
 * stream gathers packets into pages, and these are written to the file. The three header packets
 * must enter the stream before any audio. Failures to set up the encoder or write the file are
 * thrown as runtime errors, and the encoder's state is released as the exception leaves.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace oggpack {

namespace {

// The encoder's state, released in reverse order of making whatever happens.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Each flag records that its state was started, so the destructor clears only those. The info
    // and comment need none, since the constructor always initialises them.
    bool dspReady = false, blockReady = false, streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

}  // namespace

void writeOggVorbis(const std::filesystem::path& path, const soundsynth::AudioBuffer& buffer, float quality) {
    // Any channel count other than 2 is written as mono from the left channel alone.
    const int channels = buffer.channels == 2 ? 2 : 1;
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, soundsynth::AudioBuffer::kRate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses its settings for " + path.string());
    vorbis_comment_add_tag(&e.comment, "ENCODER", "trufflebash oggpack");
    e.dspReady = vorbis_analysis_init(&e.dsp, &e.info) == 0;
    // Each start is tried only if the one before it succeeded, so streamReady alone stands for all
    // three.
    e.blockReady = e.dspReady && vorbis_block_init(&e.dsp, &e.block) == 0;
    // A fixed serial number: the same sounds give the same files on every build.
    e.streamReady = e.blockReady && ogg_stream_init(&e.stream, 0x7B5A11) == 0;
    if (!e.streamReady)
        throw std::runtime_error("cannot start the Vorbis encoder for " + path.string());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    // A page only points into the stream's own memory, so it must be written before the stream is
    // used again.
    auto writePage = [&](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };

    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentPacket);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&e.stream, &page) != 0) writePage(page);

    // Takes out every block the analysis has ready; it stops when more samples are needed, so it
    // runs after each chunk.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) writePage(page);
            }
        }
    };
    constexpr std::size_t kChunk = 4096;
    const std::size_t frames = buffer.frames();
    // For example, 10000 frames go in as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        float** in = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            in[0][i] = static_cast<float>(buffer.left[at + i]);
            if (channels == 2)
                in[1][i] = static_cast<float>(buffer.right[at + i]);
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain();
    }
    // Zero is the end mark, which the loop above never sends because n is at least 1 there. The
    // drain after it collects the blocks held back until then.
    vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&e.stream, &page) != 0) writePage(page);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace oggpack
