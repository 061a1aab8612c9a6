/*
 * Synthesises a recipe by adding voices into one mix buffer and then running the effects over the
 * whole mix. For each copy of an event, the random ranges are first resolved to fixed values; then
 * each sample goes from oscillator or noise through the filters, envelope, tremolo and pan into
 * the mix. All randomness of an event comes from one generator seeded by the recipe, so the order
 * of the draws is part of the sound: adding, removing or moving a draw changes what follows it in
 * that event.
 */
#include "SoundRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Biquad.h"
#include "Echo.h"
#include "Random.h"
#include "Reverb.h"

namespace soundsynth {

namespace {

constexpr double kRate = AudioBuffer::kRate;
constexpr int kControlStep = 16;  // samples between updates of sweeping filters

// A parameter with its random choices already made. at() takes progress u from 0 to 1: sweeping
// 200 to 800 gives 400 at u = 0.5 when exponential and 500 when linear. An exponential sweep needs
// both ends above zero and otherwise falls back to linear.
struct Resolved {
    double from = 0, to = 0;
    bool sweep = false;
    double at(double u, bool exponential) const {
        if (!sweep)
            return from;
        if (exponential && from > 0 && to > 0)
            return from * std::pow(to / from, u);
        return from + (to - from) * u;
    }
};

Resolved resolve(const Param& p, Random& rng) {
    // Equal bounds draw nothing, so turning a fixed value into a range shifts the later draws of
    // the same event.
    auto pick = [&](const Range& r) { return r.lo == r.hi ? r.lo : rng.uniform(r.lo, r.hi); };
    Resolved out;
    out.from = pick(p.from);
    out.to = p.sweep ? pick(p.to) : out.from;
    out.sweep = p.sweep;
    return out;
}

// Smooths a waveform's jump at phase 0 to reduce aliasing. t is the phase and dt the phase step
// per sample; the correction is non-zero only within one step of the jump, running up to 1 just
// before it and from -1 just after it. A square at phase 0 thus yields 1 - 1 = 0, the middle of
// its edge.
double polyBlep(double t, double dt) {
    if (dt <= 0)
        return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Uses floor rather than truncation because modulation can push a phase below zero: -0.25 becomes
// 0.75.
double wrap01(double x) {
    return x - std::floor(x);
}

// Holds the generator by reference, so noise samples and the voice's other draws come from the
// same sequence. The pink and brown filters carry state, so each voice needs its own source.
class NoiseSource {
  public:
    NoiseSource(NoiseColor color, Random& rng) : color_(color), rng_(rng) {}
    double next() {
        const double w = rng_.uniform(-1, 1);
        switch (color_) {
            case NoiseColor::White:
                return w;
            case NoiseColor::Pink:
                // Three low-passes of different speeds plus some direct noise add up to an
                // approximately pink spectrum.
                b0_ = 0.99765 * b0_ + w * 0.0990460;
                b1_ = 0.96300 * b1_ + w * 0.2965164;
                b2_ = 0.57000 * b2_ + w * 1.0526913;
                return (b0_ + b1_ + b2_ + w * 0.1848) * 0.22;
            case NoiseColor::Brown:
                b0_ = (b0_ + 0.02 * w) / 1.02;
                return b0_ * 3.5;
        }
        return w;
    }

  private:
    NoiseColor color_;
    Random& rng_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// The level of a note of the given length at time t: a rise over attack, a fall towards sustain over decay
// (none when decay is 0), and a fall to silence over release once the note has ended.
double envelope(const VoiceSettings& s, double dur, double t) {
    // The level while the note is held. The decay is exponential and has covered about 99.3% of
    // the way after s.decay seconds: with sustain 0.5 it is then near 0.503.
    auto held = [&](double time) {
        if (s.attack > 0 && time < s.attack)
            return std::sin(M_PI / 2 * time / s.attack);
        if (s.decay <= 0)
            return 1.0;
        const double td = time - s.attack;
        return s.sustain + (1 - s.sustain) * std::exp(-5 * td / s.decay);
    };
    if (t < dur)
        return held(t);
    if (s.release <= 0)
        return 0;
    const double r = (t - dur) / s.release;
    // Release starts from the level reached at the note's end, so a note shorter than its attack
    // does not jump. With attack 0.1 and length 0.05 it fades from about 0.707.
    return r >= 1 ? 0 : held(dur) * std::cos(M_PI / 2 * r);
}

struct Filter {
    Biquad biquad;
    Resolved freq;
    bool expSweep;
};

// Adds one copy of a voice to mix, starting at start seconds. Existing samples are kept, so voices
// may overlap.
void renderVoice(const VoiceEvent& event, const VoiceSettings& s, double start, Random& rng, bool loop,
                 AudioBuffer& mix) {
    Resolved freq = resolve(s.freq, rng);
    // A note's own frequency replaces the start of the sweep but keeps its ratio: a voice going
    // from 400 to 200 played at 600 goes from 600 to 300.
    if (event.freq > 0) {
        const double ratio = freq.from > 0 ? freq.to / freq.from : 1;
        freq.from = event.freq;
        freq.to = event.freq * ratio;
    }
    const Resolved gain = resolve(s.gain, rng);
    const Resolved pan = resolve(s.pan, rng);
    const Resolved fmIndex = resolve(s.fmIndex, rng);

    std::vector<Filter> filters;
    auto addFilter = [&](const Param& p, Biquad::Kind kind) {
        if (p.set)
            filters.push_back(Filter{Biquad(kind), resolve(p, rng), s.expSweep});
    };
    addFilter(s.highpass, Biquad::Kind::HighPass);
    addFilter(s.lowpass, Biquad::Kind::LowPass);
    addFilter(s.bandpass, Biquad::Kind::BandPass);

    NoiseSource noise(s.color, rng);
    // Sweeps span the note and its release together, so they reach their end value only as the
    // release finishes.
    const double total = event.dur + s.release;
    const auto count = static_cast<std::size_t>(std::ceil(total * kRate));
    const std::size_t frames = mix.frames();
    const auto first = static_cast<long long>(std::llround(start * kRate));
    // Detune is in cents: 1200 doubles the frequency.
    const double detuneRatio = std::pow(2.0, s.detune / 1200.0);
    // The triangle is zero at phase 0.25, so starting there avoids a step at the first sample.
    double phase = s.wave == Wave::Triangle ? 0.25 : 0.0;
    double phase2 = phase;
    double modPhase = 0;
    double crackAmp = 0, crackEnv = 0;
    // Per-sample factor that lets a crack fall to 1/e in 0.4 ms, about 18 samples at 44100 Hz.
    const double crackDecay = std::exp(-1.0 / (0.0004 * kRate));
    const bool stereo = mix.channels == 2;

    auto oscillate = [&](double p, double dt) {
        switch (s.wave) {
            case Wave::Sine:
                return std::sin(2 * M_PI * p);
            case Wave::Square: {
                double v = p < s.duty ? 1.0 : -1.0;
                v += polyBlep(p, dt);
                v -= polyBlep(wrap01(p - s.duty), dt);
                return v;
            }
            case Wave::Saw:
                return 2 * p - 1 - polyBlep(p, dt);
            case Wave::Triangle:
                return 1 - 4 * std::abs(p - 0.5);
            case Wave::Noise:
            case Wave::Crackle:
                break;
        }
        return 0.0;
    };

    for (std::size_t i = 0; i < count; ++i) {
        long long index = first + static_cast<long long>(i);
        // In a loop, samples past the end wrap to the start, as often as needed: with 1000 frames,
        // index 1005 adds to frame 5. Otherwise they are cut off.
        if (loop) {
            index %= static_cast<long long>(frames);
        } else if (index >= static_cast<long long>(frames)) {
            break;
        }
        const double t = i / kRate;
        const double u = std::min(1.0, t / total);

        double f = freq.at(u, s.expSweep);
        if (s.vibRate > 0 && s.vibDepth > 0) {
            const double depth = s.vibDepth * (s.vibFade > 0 ? std::max(0.0, 1 - t / s.vibFade) : 1.0);
            // vibDepth counts semitones, so a depth of 1 moves the pitch by up to a factor of
            // about 1.059 either way.
            f *= std::pow(2.0, depth * std::sin(2 * M_PI * s.vibRate * t) / 12.0);
        }

        double v = 0;
        if (s.wave == Wave::Noise) {
            v = noise.next();
        } else if (s.wave == Wave::Crackle) {
            // Starting a crack with this chance per sample gives s.rate cracks per second on
            // average; a new one replaces what is left of the previous one.
            if (rng.uniform(0, 1) < s.rate / kRate) {
                crackAmp = rng.uniform(0.25, 1.0) * (rng.next() & 1 ? 1 : -1);
                crackEnv = 1;
            }
            v = crackAmp * crackEnv * (0.6 + 0.4 * noise.next());
            crackEnv *= crackDecay;
        } else {
            const double dt = f / kRate;
            double offset = 0;
            if (s.fmRatio > 0) {
                // The index is in radians while phases count cycles, hence the division by 2 pi.
                // The offset shifts only the phase being read, not the accumulated one.
                offset = fmIndex.at(u, false) * std::sin(2 * M_PI * modPhase) / (2 * M_PI);
                modPhase = wrap01(modPhase + f * s.fmRatio / kRate);
            }
            v = oscillate(wrap01(phase + offset), dt);
            phase = wrap01(phase + dt);
            if (s.detune != 0) {
                v = 0.5 * (v + oscillate(wrap01(phase2 + offset), dt * detuneRatio));
                phase2 = wrap01(phase2 + dt * detuneRatio);
            }
        }

        // Computing coefficients is spread out to every 16th sample; i = 0 is included, so each
        // filter is set before it processes anything.
        if (i % kControlStep == 0) {
            for (Filter& flt : filters) flt.biquad.set(flt.freq.at(u, flt.expSweep), s.q, kRate);
        }
        for (Filter& flt : filters) v = flt.biquad.process(v);

        double level = envelope(s, event.dur, t) * gain.at(u, false) * event.velocity;
        // Tremolo starts at full level and dips to 1 - tremDepth halfway through each cycle.
        if (s.tremRate > 0 && s.tremDepth > 0)
            level *= 1 - s.tremDepth * (0.5 - 0.5 * std::cos(2 * M_PI * s.tremRate * t));
        const double y = v * level;
        if (stereo) {
            const double p = pan.at(u, false);
            // Pan only lowers the opposite side: 0 leaves both at full level, and 0.5 gives left
            // 0.5 and right 1.
            mix.left[index] += y * std::min(1.0, 1 - p);
            mix.right[index] += y * std::min(1.0, 1 + p);
        } else {
            mix.left[index] += y;
        }
    }
}

// Estimates in seconds how long an effect rings. For an echo it is the time until repeats fall to
// 1/10000, plus one delay: time 0.25 and feedback 0.5 give about 3.57 s. Feedback must be below 1,
// where its logarithm is negative.
double effectTail(const Effect& e) {
    if (e.kind == EffectKind::Reverb)
        return 2 + 10 * e.size;
    if (e.feedback <= 0)
        return e.time;
    return e.time * (std::log(1e-4) / std::log(e.feedback) + 1);
}

void applyEffect(const Effect& e, bool loop, AudioBuffer& buffer) {
    std::optional<Reverb> reverb;
    std::optional<Echo> echo;
    if (e.kind == EffectKind::Reverb)
        reverb.emplace(e.size, e.damp, e.mix);
    else
        echo.emplace(e.time, e.feedback, e.mix, AudioBuffer::kRate);

    // The passes overwrite buffer, so the input is copied first. Mono feeds the same samples to
    // both sides and keeps the left result.
    const std::vector<double> dryLeft = buffer.left;
    const std::vector<double> dryRight = buffer.channels == 2 ? buffer.right : buffer.left;
    // A loop runs through the effect until its echoes of earlier passes are steady; the last pass is kept.
    const int passes =
        loop ? 1 + static_cast<int>(std::ceil(effectTail(e) / std::max(buffer.seconds(), 1e-3))) : 1;
    // The effect object outlives the passes, so its delay lines carry over. A 1 s loop with a 3.57
    // s tail takes 1 + 4 = 5 passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < buffer.frames(); ++i) {
            double l = 0, r = 0;
            if (reverb)
                reverb->process(dryLeft[i], dryRight[i], l, r);
            else
                echo->process(dryLeft[i], dryRight[i], l, r);
            buffer.left[i] = l;
            if (buffer.channels == 2)
                buffer.right[i] = r;
        }
    }
}

}  // namespace

AudioBuffer SoundRenderer::render(const Recipe& recipe) {
    AudioBuffer mix;
    mix.channels = recipe.channels;
    const auto frames = static_cast<std::size_t>(std::llround(recipe.length * kRate));
    // At least one frame, because a looping voice takes its index modulo the frame count.
    mix.left.assign(std::max<std::size_t>(frames, 1), 0.0);
    if (mix.channels == 2)
        mix.right.assign(mix.left.size(), 0.0);

    for (std::size_t e = 0; e < recipe.events.size(); ++e) {
        const VoiceEvent& event = recipe.events[e];
        // Each event gets its own generator, derived from its position, so extra draws in one
        // event leave the others unchanged, while reordering events changes their random values.
        // Copies of a voice share the generator and so differ from each other wherever it has
        // ranges.
        Random rng(recipe.seed ^ (0x9E3779B97F4A7C15ull * (e + 1)));
        for (int copy = 0; copy < event.voice.count; ++copy) {
            const double start =
                event.at + (event.voice.spread > 0 ? rng.uniform(0, event.voice.spread) : 0.0);
            if (!recipe.loop && start >= recipe.length)
                continue;
            renderVoice(event, event.voice, recipe.loop ? std::fmod(start, recipe.length) : start, rng,
                        recipe.loop, mix);
        }
    }
    // Effects run in recipe order, each taking the previous one's output as its dry signal.
    for (const Effect& effect : recipe.effects) applyEffect(effect, recipe.loop, mix);
    return mix;
}

}  // namespace soundsynth
