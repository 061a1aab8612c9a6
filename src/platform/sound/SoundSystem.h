#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Lifetime.h"
#include "platform/base/MainQueue.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundPlayOptions.h"

namespace platform {

class SoundMixer;

// The audio device and its mixer channels (SDL2_mixer, 44100 Hz stereo). Sounds are decoded once and played
// on as many channels at once as needed. Music tracks are played on channels the same way, so several can
// sound together while one fades into the next, but loadLater streams them: a sound longer than
// kStreamLongerThanSeconds is not decoded whole but from its file as each play goes. An effect that
// loadLater gives is kept compressed (its Ogg Vorbis file's bytes) until its first play, which decodes it
// on a decode worker and starts as soon as the samples are in (on the drain after the decode); the sound
// then keeps its samples for every later play.
//
// The device is opened by the constructor. When it cannot open (no sound card, or another SoundSystem holds
// it) the system logs one line on the "sound" channel and is unavailable: load still answers for readable
// files, with silent sounds, and play gives no channel (null) - the same answer as when every channel is
// taken - so callers need no second path. Nothing is thrown.
//
// Completion events of channels are posted from the mixer's thread into the given main-thread queue and
// delivered by its drain. The clock drives the channels' play positions; it and the queue must outlive the
// system. Channels handed out stay safe to use after the system is destroyed (they end as stopped).
class SoundSystem {
  public:
    // Every effect of the game is shorter; the music tracks are longer.
    static constexpr double kStreamLongerThanSeconds = 8;

    explicit SoundSystem(const Clock& clock, MainQueue& queue = MainQueue::main());
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    bool available() const { return mixer_ != nullptr; }

    // Decodes a WAV or OGG file. Null, with a log line, when the file cannot be read or decoded.
    std::shared_ptr<const Sound> load(const std::string& path);
    // The same, off the main thread where it can be: a decode worker reads an Ogg Vorbis file's headers
    // and gives a compressed sound holding the file's bytes or, when longer than kStreamLongerThanSeconds,
    // a streamed sound (in the web build, which has no threads, the workers' jobs run at once on the main
    // thread); a file whose headers are not sound, or not at the mixer's rate, and anything else, is
    // decoded by load() on the main thread, which says why it cannot be. `done` runs on the main thread from
    // the queue's drain, never inside this call; not at all when the system is destroyed first.
    using LoadDone = std::function<void(std::shared_ptr<const Sound>)>;
    void loadLater(const std::string& path, LoadDone done);

    // Starts a sound. Null when the system is unavailable, the sound is null or silent, or no mixer channel
    // can be had.
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const Sound>& sound,
                                       const SoundPlayOptions& options = {});

    // Mixer channels taken by sounds that are playing or whose end has not been handled yet.
    std::size_t activeChannels() const;

    // Closes the audio device now, while its owners may still hold the system: its channels end as stopped
    // without completion events, and from then on it is unavailable. Decodes still running are waited for
    // and those not started are given up; their loads answer from the queue as load() does on a closed
    // system (a silent sound, or null). The destructor does the same; calling both is harmless.
    void close();

  private:
    // A compressed sound's decode, once, on a decode worker; the mixer is told when it is in.
    void decode(const std::shared_ptr<const Sound>& sound);

    MainQueue& queue_;
    std::shared_ptr<SoundMixer> mixer_;
    Lifetime life_;
    std::unique_ptr<class DecodeWorkers> workers_;  // last: its destructor waits for running decodes
};

}  // namespace platform
