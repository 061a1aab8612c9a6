#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundsynth {

enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };
enum class NoiseColor { White, Pink, Brown };

// A value drawn once per voice: lo..hi (equal for a fixed value).
struct Range {
    double lo = 0;
    double hi = 0;
};

// A parameter that may move over the voice's life from one value to another.
struct Param {
    Range from;
    Range to;
    bool sweep = false;
    bool set = false;
};

// Everything that shapes one voice. Times are seconds, frequencies Hz, pan -1..1.
struct VoiceSettings {
    Wave wave = Wave::Sine;
    NoiseColor color = NoiseColor::White;
    Param freq{{440, 440}, {440, 440}, false, false};
    bool expSweep = true;  // frequency and filter sweeps move in equal ratios (else in equal steps)
    double duty = 0.5;
    double rate = 60;  // crackle: impulses per second
    Param gain{{1, 1}, {1, 1}, false, false};
    Param pan;
    double attack = 0.002;
    double decay = 0;  // 0 holds the full level until release
    double sustain = 1;
    double release = 0.01;
    Param lowpass, highpass, bandpass;
    double q = 0.707;
    double vibRate = 0, vibDepth = 0;  // vibrato: rate Hz, depth in semitones
    double vibFade = 0;                // seconds over which the vibrato dies away (0 = constant)
    double tremRate = 0, tremDepth = 0;
    double fmRatio = 0;  // 0: no frequency modulation
    Param fmIndex;
    double detune = 0;     // cents; adds a second oscillator this far above
    double legato = 0.92;  // notes sound for this share of their length
    int count = 1;         // scattered copies
    double spread = 0;     // their start times spread over this many seconds
};

// One sounding event: one voice's settings, for a duration, at a given frequency (0 keeps the voice's own).
struct VoiceEvent {
    VoiceSettings voice;
    double at = 0;
    double dur = 0.1;
    double freq = 0;
    double velocity = 1;
    int line = 0;
};

enum class EffectKind { Reverb, Delay };

struct Effect {
    EffectKind kind = EffectKind::Reverb;
    double mix = 0.2;
    double size = 0.5;      // reverb room size 0..1
    double damp = 0.5;      // reverb high damping 0..1
    double time = 0.25;     // delay seconds
    double feedback = 0.3;  // delay feedback 0..0.95
};

// A parsed recipe: what to render for one linkage name.
struct Recipe {
    std::string name;
    std::string file;
    double length = 0;  // seconds
    int channels = 1;
    bool loop = false;
    double level = 0;  // dB relative to the house loudness
    std::uint64_t seed = 0;
    double fadeIn = 0.002;
    double fadeOut = 0.015;
    std::vector<VoiceEvent> events;
    std::vector<Effect> effects;
};

}  // namespace soundsynth
