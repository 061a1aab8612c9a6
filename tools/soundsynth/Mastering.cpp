/*
 * Brings a rendered buffer to its final form in place. finish() takes out the DC offset and fades
 * one-shots, then measures the loudest window and searches for the gain that brings it to the
 * recipe's target through the soft clipper. The offset has to go before the measurement, since it
 * would count as loudness.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace soundsynth {

namespace {

constexpr double kWindowSeconds = 0.3;
constexpr std::size_t kHop = AudioBuffer::kRate / 100;

// Samples up to 0.6237 pass unchanged; beyond that tanh bends them towards the ceiling, with no
// jump in slope at the knee. An input of 0.891 comes out near 0.827.
double softClip(double x) {
    constexpr double c = Mastering::kCeiling;
    constexpr double knee = 0.7 * c;
    const double a = std::abs(x);
    if (a <= knee)
        return x;
    const double y = knee + (c - knee) * std::tanh((a - knee) / (c - knee));
    return x < 0 ? -y : y;
}

void forEachSample(AudioBuffer& b, auto&& fn) {
    for (double& s : b.left) s = fn(s);
    if (b.channels == 2)
        for (double& s : b.right) s = fn(s);
}

void removeDc(const Recipe& recipe, std::vector<double>& samples) {
    if (samples.empty())
        return;
    // A loop loses just its mean: a filter starting from rest would alter its beginning and break
    // the seam.
    if (recipe.loop) {
        const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
        for (double& s : samples) s -= mean;
        return;
    }
    const double r = 1 - 2 * M_PI * 15.0 / AudioBuffer::kRate;
    double prevIn = 0, prevOut = 0;
    for (double& s : samples) {
        const double out = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = out;
        s = out;
    }
}

void fade(const Recipe& recipe, std::vector<double>& samples) {
    const std::size_t n = samples.size();
    if (n == 0)
        return;
    auto ramp = [](std::size_t i, std::size_t len) {
        const double x = std::sin(M_PI / 2 * static_cast<double>(i) / static_cast<double>(len));
        return x * x;
    };
    // The added 1 keeps a ramp from having no length, so that even a fade of 0 silences the end
    // samples. The limit of n / 2 keeps the two ramps from overlapping.
    const std::size_t in = std::min(n / 2, static_cast<std::size_t>(recipe.fadeIn * AudioBuffer::kRate) + 1);
    const std::size_t out =
        std::min(n / 2, static_cast<std::size_t>(recipe.fadeOut * AudioBuffer::kRate) + 1);
    for (std::size_t i = 0; i < in; ++i) samples[i] *= ramp(i, in);
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= ramp(i, out);
}

}  // namespace

double Mastering::loudnessDb(const AudioBuffer& b) {
    const std::size_t n = b.frames();
    if (n == 0)
        return -200;
    const std::size_t window = std::min(n, static_cast<std::size_t>(kWindowSeconds * AudioBuffer::kRate));
    auto power = [&](std::size_t i) {
        const double l = b.left[i];
        const double r = b.channels == 2 ? b.right[i] : l;
        return (l * l + r * r) / 2;
    };
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + power(i);
    double best = 0;
    for (std::size_t start = 0;; start += kHop) {
        // The last window is pulled back to end on the last sample, so the tail is measured too.
        const std::size_t s = std::min(start, n - window);
        best = std::max(best, (prefix[s + window] - prefix[s]) / window);
        if (s == n - window)
            break;
    }
    return best > 0 ? 10 * std::log10(best) : -200;
}

double Mastering::finish(const Recipe& recipe, AudioBuffer& buffer) {
    removeDc(recipe, buffer.left);
    if (buffer.channels == 2)
        removeDc(recipe, buffer.right);
    if (!recipe.loop) {
        fade(recipe, buffer.left);
        if (buffer.channels == 2)
            fade(recipe, buffer.right);
    }

    const double target = targetDb(recipe);
    const double start = loudnessDb(buffer);
    // Near silence there is no level to scale up, so the buffer gets no gain.
    if (start <= -150)
        return start;
    // The ceiling lowers loud peaks, which lowers the loudness a little; a few rounds find the gain that
    // reaches the target through it.
    double gainDb = target - start;
    AudioBuffer out;
    double reached = start;
    for (int round = 0; round < 12; ++round) {
        // Each round starts from the unclipped buffer, so clipping does not build up. If no round
        // comes close enough, the last one stands.
        out = buffer;
        const double g = std::pow(10.0, gainDb / 20);
        forEachSample(out, [g](double s) { return softClip(s * g); });
        reached = loudnessDb(out);
        if (std::abs(reached - target) < 0.05)
            break;
        gainDb += target - reached;
    }
    buffer = std::move(out);
    return reached;
}

}  // namespace soundsynth
