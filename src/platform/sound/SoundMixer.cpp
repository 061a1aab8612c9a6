#include "platform/sound/SoundMixer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/sound/SoundStream.h"

namespace platform {

struct SoundMixer::Slot {
    std::shared_ptr<SoundChannel> channel;
    std::shared_ptr<const Sound> sound;   // keeps the samples alive while the mixer reads them
    std::vector<std::uint8_t> rotated;    // a looping play's own copy when it starts inside the sound
    std::unique_ptr<SoundStream> stream;  // a streamed sound's play, read by the mixer's thread
    Mix_Chunk chunk{};
    // A compressed sound's play waiting for its decode, and how it is to start.
    bool waiting = false;
    SoundPlayOptions options;
    std::size_t startFrame = 0;
};

namespace {

int mixVolume(double volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// A streamed play's samples. The mixer plays a silent chunk on the channel and this effect, registered
// before the panning, writes the stream's samples over it; the channel's volume and panning then apply
// as to any chunk.
void SDLCALL readStream(int /*slot*/, void* stream, int len, void* play) {
    static_cast<SoundStream*>(play)->read(static_cast<std::uint8_t*>(stream), static_cast<std::size_t>(len));
}

void setPanning(int slot, double pan) {
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
    Mix_SetPanning(slot, left, right);
}

}  // namespace

SoundMixer::SoundMixer(const Clock& clock, MainQueue& queue, int frameBytes, int rate, int channels,
                       int maxChannels, DecodeRequest decode)
    : clock_(clock),
      queue_(queue),
      frameBytes_(frameBytes),
      rate_(rate),
      maxChannels_(maxChannels),
      silence_(kSilenceFrames * static_cast<std::size_t>(std::max(frameBytes, 0))),
      decode_(std::move(decode)) {
    const int count = Mix_AllocateChannels(channels);
    for (int i = 0; i < count; ++i) slots_.push_back(std::make_unique<Slot>());
    for (int i = count - 1; i >= 0; --i) free_.push_back(i);
}

SoundMixer::~SoundMixer() = default;

std::shared_ptr<SoundChannel> SoundMixer::play(const std::shared_ptr<const Sound>& sound,
                                               const SoundPlayOptions& options) {
    if (shut_ || !sound || sound->silent())
        return nullptr;
    if (sound->frameBytes() != frameBytes_ || sound->rate() != rate_) {
        log("sound", "Cannot play '" + sound->source() + "': it was decoded for another audio format");
        return nullptr;
    }
    auto channel = std::shared_ptr<SoundChannel>(
        new SoundChannel(weak_from_this(), &clock_, sound->durationMs(), options));

    const std::size_t startFrame = sound->frameAt(channel->startMs_);
    if (startFrame >= sound->frames()) {
        // Nothing left to hear: the channel completes on the next drain, like any other.
        queue_.post([weak = weak_from_this(), channel] {
            if (weak.lock())
                channel->finish(true);
        });
        return channel;
    }

    if (sound->streamed())
        return playStreamed(sound, options, std::move(channel), startFrame);

    const int index = acquire();
    if (index < 0)
        return nullptr;
    Slot& slot = *slots_[index];
    slot.sound = sound;
    if (sound->compressed()) {
        slot.waiting = true;
        slot.options = options;
        slot.startFrame = startFrame;
        slot.channel = channel;
        channel->slot_ = index;
        channel->waiting_ = true;
        if (decode_)
            decode_(sound);
        return channel;
    }
    return startDecoded(index, channel, options, startFrame) ? channel : nullptr;
}

bool SoundMixer::startDecoded(int index, const std::shared_ptr<SoundChannel>& channel,
                              const SoundPlayOptions& options, std::size_t startFrame) {
    Slot& slot = *slots_[index];
    const Sound& sound = *slot.sound;
    const auto& pcm = sound.pcm();
    const std::size_t startByte = startFrame * frameBytes_;
    int ticks = -1;
    if (startFrame > 0 && options.loops != 0) {
        // Every pass after the first plays the whole sound, so the loop is the sound turned to begin at the
        // start position; a counted loop is cut where the last pass reaches the sound's end.
        slot.rotated.assign(pcm.begin() + startByte, pcm.end());
        slot.rotated.insert(slot.rotated.end(), pcm.begin(), pcm.begin() + startByte);
        slot.chunk.abuf = slot.rotated.data();
        slot.chunk.alen = static_cast<Uint32>(slot.rotated.size());
        if (options.loops > 0) {
            const double total = sound.durationMs() * (options.loops + 1.0) - channel->startMs_;
            if (total < INT_MAX)
                ticks = static_cast<int>(std::ceil(total));
        }
    } else {
        slot.chunk.abuf = const_cast<Uint8*>(pcm.data()) + startByte;
        slot.chunk.alen = static_cast<Uint32>(pcm.size() - startByte);
    }
    slot.chunk.allocated = 0;
    slot.chunk.volume = MIX_MAX_VOLUME;

    Mix_Volume(index, mixVolume(channel->volume_));
    setPanning(index, channel->pan_);
    if (Mix_PlayChannelTimed(index, &slot.chunk, options.loops < 0 ? -1 : options.loops, ticks) < 0) {
        failedStart(index);
        return false;
    }
    slot.channel = channel;
    channel->slot_ = index;
    return true;
}

void SoundMixer::decoded(const Sound& sound) {
    if (shut_)
        return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = *slots_[i];
        if (!slot.waiting || slot.sound.get() != &sound)
            continue;
        slot.waiting = false;
        auto channel = slot.channel;
        channel->waiting_ = false;
        channel->startedAt_ = clock_.nowMs();
        // A play that does not start ends as stopped: it was handed out as playing.
        if (!startDecoded(static_cast<int>(i), channel, slot.options, slot.startFrame))
            channel->finish(false);
    }
}

std::shared_ptr<SoundChannel> SoundMixer::playStreamed(const std::shared_ptr<const Sound>& sound,
                                                       const SoundPlayOptions& options,
                                                       std::shared_ptr<SoundChannel> channel,
                                                       std::size_t startFrame) {
    std::string why;
    auto stream = SoundStream::open(sound->source(), rate_, frameBytes_ / 2, startFrame, options.loops, why);
    if (!stream) {
        log("sound", "Cannot play '" + sound->source() + "': " + why);
        return nullptr;
    }
    const int index = acquire();
    if (index < 0)
        return nullptr;
    Slot& slot = *slots_[index];
    slot.sound = sound;
    slot.stream = std::move(stream);
    slot.chunk.abuf = const_cast<Uint8*>(silence_.data());  // read only: the effect writes into a copy
    slot.chunk.alen = static_cast<Uint32>(silence_.size());
    slot.chunk.allocated = 0;
    slot.chunk.volume = MIX_MAX_VOLUME;
    // The silent chunk is played as many times as the play needs, so that the channel ends by itself at
    // most one chunk after the stream's last pass; an endless play (or one too long to count) loops on.
    int passes = -1;
    if (options.loops >= 0) {
        const double frames = static_cast<double>(sound->frames() - startFrame) +
                              static_cast<double>(sound->frames()) * options.loops;
        const double chunks = std::ceil(frames / kSilenceFrames);
        if (chunks < INT_MAX)
            passes = static_cast<int>(chunks) - 1;
    }
    // The stream must come before the panning, so the channel starts without effects.
    Mix_UnregisterAllEffects(index);
    Mix_Volume(index, mixVolume(channel->volume_));
    bool started = Mix_RegisterEffect(index, readStream, nullptr, slot.stream.get()) != 0;
    if (started) {
        setPanning(index, channel->pan_);
        started = Mix_PlayChannel(index, &slot.chunk, passes) >= 0;
    }
    if (!started) {
        failedStart(index);
        return nullptr;
    }
    slot.channel = channel;
    channel->slot_ = index;
    return channel;
}

// A waiting play's volume and pan are applied when it starts, from its channel.
void SoundMixer::applyVolume(int slot, double volume) {
    if (!shut_ && slot >= 0 && slot < static_cast<int>(slots_.size()) && !slots_[slot]->waiting)
        Mix_Volume(slot, mixVolume(volume));
}

void SoundMixer::applyPan(int slot, double pan) {
    if (!shut_ && slot >= 0 && slot < static_cast<int>(slots_.size()) && !slots_[slot]->waiting)
        setPanning(slot, pan);
}

void SoundMixer::halt(int slot) {
    if (shut_ || slot < 0 || slot >= static_cast<int>(slots_.size()))
        return;
    if (!slots_[slot]->waiting) {
        Mix_HaltChannel(slot);
        return;
    }
    // Never started, so no finished event comes for it: the channel is given back now.
    auto channel = slots_[slot]->channel;
    release(slot);
    if (channel)
        channel->finish(false);
}

void SoundMixer::finished(int slot) {
    if (shut_ || slot < 0 || slot >= static_cast<int>(slots_.size()) || slots_[slot]->waiting)
        return;
    auto channel = std::move(slots_[slot]->channel);
    if (!slots_[slot]->sound)
        return;  // not taken: an event of no play of ours
    release(slot);
    if (channel)
        channel->finish(true);
}

void SoundMixer::shutdown() {
    if (shut_)
        return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]->sound)
            continue;
        Mix_HaltChannel(static_cast<int>(i));
        if (auto channel = std::move(slots_[i]->channel))
            channel->finish(false);
        release(static_cast<int>(i));
    }
    shut_ = true;
}

int SoundMixer::acquire() {
    if (free_.empty()) {
        const int count = static_cast<int>(slots_.size());
        const int wanted = std::min(maxChannels_, std::max(count * 2, count + 1));
        const int got = wanted > count ? Mix_AllocateChannels(wanted) : count;
        for (int i = got - 1; i >= count; --i) free_.push_back(i);
        while (static_cast<int>(slots_.size()) < got) slots_.push_back(std::make_unique<Slot>());
        if (free_.empty()) {
            if (!warnedFull_) {
                log("sound",
                    "All " + std::to_string(count) + " mixer channels are in use; a sound is not played");
                warnedFull_ = true;
            }
            return -1;
        }
    }
    const int index = free_.back();
    free_.pop_back();
    return index;
}

void SoundMixer::failedStart(int slot) {
    log("sound", "Cannot play '" + slots_[slot]->sound->source() + "': " + Mix_GetError());
    // The mixer removes a channel's effects when its play ends; a play that never began must take off
    // what it registered (the panning, a stream's reader) itself, or the free channel keeps them.
    Mix_UnregisterAllEffects(slot);
    release(slot);
}

void SoundMixer::release(int slot) {
    Slot& s = *slots_[slot];
    s.channel.reset();
    s.sound.reset();
    s.rotated.clear();
    s.rotated.shrink_to_fit();
    s.stream.reset();
    s.chunk = Mix_Chunk{};
    s.waiting = false;
    free_.push_back(slot);
    warnedFull_ = false;
}

}  // namespace platform
