// oggpack <wav folder> <output folder>
// Turns the synthesised sound folder (tools/soundsynth: WAV files and media.json) into the package's: every
// sound as an Ogg Vorbis file <LinkageName>.ogg and a media.json that names those files. The WAV folder
// stays as it is (the synthesiser's checks read it).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "OggEncoder.h"
#include "WavFile.h"

namespace fs = std::filesystem;

namespace {

// Effects and music alike: clean at the game's levels and about a tenth of the WAV's size.
constexpr float kQuality = 0.4f;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: oggpack <wav folder> <output folder>\n");
        return 2;
    }
    try {
        const fs::path in = argv[1], out = argv[2];
        std::ifstream manifestIn(in / "media.json", std::ios::binary);
        if (!manifestIn)
            throw std::runtime_error("cannot read " + (in / "media.json").string());
        const std::string manifest((std::istreambuf_iterator<char>(manifestIn)),
                                   std::istreambuf_iterator<char>());
        fs::create_directories(out);
        // The synthesiser's manifest: "name": "file.wav" pairs, one object.
        static const std::regex entry("\"([A-Za-z0-9_]+)\"\\s*:\\s*\"([A-Za-z0-9_]+)\\.wav\"");
        std::size_t count = 0;
        for (std::sregex_iterator it(manifest.begin(), manifest.end(), entry), end; it != end; ++it) {
            const std::string stem = (*it)[2];
            oggpack::writeOggVorbis(out / (stem + ".ogg"), soundsynth::WavFile::read(in / (stem + ".wav")),
                                    kQuality);
            // A package folder made by an older build may still hold the WAV: it ships no more.
            std::error_code ec;
            if (!fs::equivalent(in, out, ec))
                fs::remove(out / (stem + ".wav"), ec);
            ++count;
        }
        const std::string converted = std::regex_replace(manifest, std::regex("\\.wav\""), ".ogg\"");
        if (count == 0)
            throw std::runtime_error("the manifest names no sound");
        std::ofstream manifestOut(out / "media.json", std::ios::binary | std::ios::trunc);
        manifestOut << converted;
        if (!manifestOut)
            throw std::runtime_error("cannot write " + (out / "media.json").string());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "oggpack: %s\n", e.what());
        return 1;
    }
}
