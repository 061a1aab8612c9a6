/*
 * Keeps the main-thread state of one play: its settings, its end state and a position worked out
 * from the clock rather than asked of the mixer. Changes are stored first and passed to the mixer
 * only while the play is going on and holds a slot. The weak reference to the mixer turns them
 * into no-ops once it is gone.
 */
#include "platform/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundMixer.h"

namespace platform {

namespace {

// NaN needs its own test because std::clamp would hand it back unchanged; infinities clamp to the
// nearer bound.
double clampOr(double value, double lo, double hi, double fallback) {
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, lo, hi);
}

}  // namespace

SoundChannel::SoundChannel(std::weak_ptr<SoundMixer> mixer, const Clock* clock, double durationMs,
                           const SoundPlayOptions& options)
    : mixer_(std::move(mixer)),
      clock_(clock),
      durationMs_(durationMs),
      startMs_(std::isfinite(options.startMs) ? std::clamp(options.startMs, 0.0, durationMs) : 0.0),
      loops_(options.loops),
      volume_(clampOr(options.volume, 0, 1, 1)),
      pan_(clampOr(options.pan, -1, 1, 0)),
      startedAt_(clock ? clock->nowMs() : 0) {}

void SoundChannel::setVolume(double volume) {
    volume_ = clampOr(volume, 0, 1, volume_);
    if (state_ != State::Playing || slot_ < 0)
        return;
    if (auto mixer = mixer_.lock())
        mixer->applyVolume(slot_, volume_);
}

void SoundChannel::setPan(double pan) {
    pan_ = clampOr(pan, -1, 1, pan_);
    if (state_ != State::Playing || slot_ < 0)
        return;
    if (auto mixer = mixer_.lock())
        mixer->applyPan(slot_, pan_);
}

void SoundChannel::stop() {
    if (state_ != State::Playing)
        return;
    // The position must be frozen before the state changes, since positionMs() returns frozenMs_
    // as soon as the state is not Playing. The state in turn changes before the halt, so the
    // finish() that follows finds the play stopped and emits nothing.
    frozenMs_ = positionMs();
    state_ = State::Stopped;
    if (slot_ < 0)
        return;
    if (auto mixer = mixer_.lock())
        mixer->halt(slot_);
}

double SoundChannel::positionMs() const {
    if (state_ != State::Playing)
        return frozenMs_;
    if (slot_ < 0 || waiting_ || !clock_)
        return startMs_;
    return positionAfter(clock_->nowMs() - startedAt_);
}

// With a 1000 ms sound, startMs_ 400 and loops_ 2, 700 ms elapsed gives 1100, so 100 into the
// second pass; from 2600 ms elapsed the total of 3000 is reached and the position stays at 1000.
double SoundChannel::positionAfter(double elapsedMs) const {
    const double at = startMs_ + std::max(0.0, elapsedMs);
    if (durationMs_ <= 0)
        return 0;
    if (loops_ == 0 || (loops_ > 0 && at >= durationMs_ * (loops_ + 1.0)))
        return std::min(at, durationMs_);
    return std::fmod(at, durationMs_);
}

void SoundChannel::finish(bool byItself) {
    if (state_ != State::Playing) {
        slot_ = -1;
        return;
    }
    if (!byItself) {
        frozenMs_ = positionMs();
        state_ = State::Stopped;
        slot_ = -1;
        return;
    }
    // Slot, position and state are settled before the listeners run, so a listener that calls
    // stop() or setVolume() on this channel reaches no mixer slot.
    slot_ = -1;
    frozenMs_ = durationMs_;
    state_ = State::Completed;
    completed_.emit();
}

}  // namespace platform
