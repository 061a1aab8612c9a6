#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/MainQueue.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundPlayOptions.h"

struct Mix_Chunk;

namespace platform {

// The main-thread side of an open mixer device: which mixer channel plays what. SoundSystem owns it while
// the device is open; channels reach it through weak references.
//
// A mixer channel stays taken from its play until the mixer's finished event for that play has been handled
// here (every play ends with exactly one such event, by itself or after a halt), so an event always belongs
// to the play that the channel holds. The mixer grows its channel count when all are taken.
//
// A streamed sound's play opens its file on the main thread and is decoded by the mixer's thread as it
// plays; the stream is freed only once its channel has finished, when the mixer no longer reads it.
//
// A compressed sound's play takes its mixer channel at once and waits there for the sound's decode, which
// the mixer asks for through `decode` (once per play; the asker decodes each sound once) and which is
// announced by decoded(); then it starts as a decoded sound's play does.
class SoundMixer : public std::enable_shared_from_this<SoundMixer> {
  public:
    using DecodeRequest = std::function<void(const std::shared_ptr<const Sound>&)>;

    SoundMixer(const Clock& clock, MainQueue& queue, int frameBytes, int rate, int channels, int maxChannels,
               DecodeRequest decode);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const Sound>& sound,
                                       const SoundPlayOptions& options);

    void applyVolume(int slot, double volume);
    void applyPan(int slot, double pan);
    void halt(int slot);

    // The mixer's finished event for a channel, handled on the main thread.
    void finished(int slot);

    // The compressed sound now holds its samples: the plays waiting for them start.
    void decoded(const Sound& sound);

    // Ends every playing channel as stopped and takes no further work. The finished callback must already
    // be removed.
    void shutdown();

    std::size_t activeChannels() const { return slots_.size() - free_.size(); }
    int frameBytes() const { return frameBytes_; }
    int rate() const { return rate_; }

  private:
    struct Slot;
    // The silent chunk under a streamed play, in frames.
    static constexpr std::size_t kSilenceFrames = 1024;

    // Starts a decoded sound's play on a taken channel; false (the channel given back) when it does not
    // start.
    bool startDecoded(int index, const std::shared_ptr<SoundChannel>& channel,
                      const SoundPlayOptions& options, std::size_t startFrame);
    std::shared_ptr<SoundChannel> playStreamed(const std::shared_ptr<const Sound>& sound,
                                               const SoundPlayOptions& options,
                                               std::shared_ptr<SoundChannel> channel, std::size_t startFrame);
    int acquire();
    // A taken channel whose play did not start: logged, its effects removed, given back.
    void failedStart(int slot);
    void release(int slot);

    const Clock& clock_;
    MainQueue& queue_;
    int frameBytes_;
    int rate_;
    int maxChannels_;
    bool shut_ = false;
    bool warnedFull_ = false;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<int> free_;
    const std::vector<std::uint8_t> silence_;
    DecodeRequest decode_;
};

}  // namespace platform
