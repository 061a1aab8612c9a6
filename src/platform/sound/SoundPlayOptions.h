#pragma once

namespace platform {

// How SoundSystem::play starts a sound.
struct SoundPlayOptions {
    // Where the first pass starts, in milliseconds from the beginning of the sound. Negative counts as 0;
    // a position at or beyond the end gives a channel that completes at once.
    double startMs = 0;
    // Further passes after the first, each over the whole sound, joined without a gap; negative loops
    // until stopped.
    int loops = 0;
    // Linear amplitude factor, 0 (silent) to 1 (as recorded).
    double volume = 1;
    // -1 left only, 0 both sides at full level, 1 right only.
    double pan = 0;
};

}  // namespace platform
