// soundsynth <recipe folder> <output folder>
// Renders every recipe (*.snd) of the folder into <output>/<LinkageName>.wav and writes <output>/media.json.

#include <cmath>
#include <cstdio>
#include <exception>

#include "RecipeError.h"
#include "SoundLibrary.h"

// Maps the outcome to the exit status: 2 for a wrong argument count, 1 for an exception or for a
// sound more than 1 dB off its target loudness, 0 otherwise. Loudness is checked after the build
// returns, so a miss is reported for every sound concerned and the output files stay in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundsynth <recipe folder> <output folder>\n");
        return 2;
    }
    try {
        const auto entries = soundsynth::SoundLibrary::build(argv[1], argv[2]);
        int status = 0;
        for (const auto& e : entries) {
            if (std::abs(e.loudnessDb - e.targetDb) > 1.0) {
                std::fprintf(stderr,
                             "soundsynth: %s reaches %.1f dBFS, not its %.1f dBFS (too peaky to normalise)\n",
                             e.name.c_str(), e.loudnessDb, e.targetDb);
                status = 1;
            }
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundsynth: %s\n", e.what());
        return 1;
    }
}
