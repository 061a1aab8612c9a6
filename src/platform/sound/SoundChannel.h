#pragma once

#include <functional>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Signal.h"
#include "platform/sound/SoundPlayOptions.h"

namespace platform {

class SoundMixer;

// One playing sound, handed out by SoundSystem::play and used on the main thread only.
//
// A channel ends in one of two ways:
// - by itself (the sound, with its loops, has played out, or its start position lay beyond its end): its
//   state becomes Completed and the completion listeners run, on the main thread, from the MainQueue drain;
// - by hand (stop(), or the sound system shutting down): its state becomes Stopped and no completion
//   event is delivered, neither now nor later.
// Every call stays safe after the channel ended and after the sound system is gone; the calls that change
// the sound then do nothing. Dropping the last handle does not stop the sound.
class SoundChannel {
  public:
    enum class State { Playing, Stopped, Completed };

    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    State state() const { return state_; }
    bool playing() const { return state_ == State::Playing; }

    // Volume 0..1 and pan -1..1 (clamped), applied at once while the sound plays.
    void setVolume(double volume);
    double volume() const { return volume_; }
    void setPan(double pan);
    double pan() const { return pan_; }

    // Ends the sound now. No completion event follows.
    void stop();

    // The play position in milliseconds within the sound, from the start position and the time passed on
    // the sound system's clock since the sound began to sound (a compressed sound's first play waits for
    // its decode, a few milliseconds, at its start position). A looping sound's position starts again from 0
    // on each pass. Once ended the position stays where it was: the end of the sound after completing, the
    // stop time after a stop.
    double positionMs() const;

    // Listens for the end of the sound by itself. Dropping the connection stops listening.
    [[nodiscard]] Connection onComplete(std::function<void()> listener) {
        return completed_.connect(std::move(listener));
    }

  private:
    friend class SoundMixer;

    SoundChannel(std::weak_ptr<SoundMixer> mixer, const Clock* clock, double durationMs,
                 const SoundPlayOptions& options);

    // Position for the elapsed milliseconds since the start.
    double positionAfter(double elapsedMs) const;
    // The mixer's end of the sound: by itself (completion event) or by the mixer's shutdown.
    void finish(bool byItself);

    std::weak_ptr<SoundMixer> mixer_;
    const Clock* clock_;
    int slot_ = -1;         // mixer channel while playing, -1 when the sound needs none
    bool waiting_ = false;  // the mixer channel is taken, the sound's decode not in yet
    double durationMs_;
    double startMs_;
    int loops_;
    double volume_;
    double pan_;
    double startedAt_;
    double frozenMs_ = 0;
    State state_ = State::Playing;
    Signal<> completed_;
};

}  // namespace platform
