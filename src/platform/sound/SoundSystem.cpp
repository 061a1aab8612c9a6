#include "platform/sound/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/base/DecodeWorkers.h"
#include "platform/base/Log.h"
#include "platform/sound/SoundDecoder.h"
#include "platform/sound/SoundMixer.h"

namespace platform {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kInitialMixerChannels = 32;
constexpr int kMaxMixerChannels = 1024;

// SDL2_mixer has one device and a finished callback without user data. The callback runs on the mixer's
// thread (or inside Mix_HaltChannel on the caller's); it only posts the channel number to the queue of the
// system that holds the device, which handles it on the main thread if that system still exists. The main
// thread never calls into the mixer while holding this lock.
std::mutex gCallbackMutex;
MainQueue* gCallbackQueue = nullptr;
std::weak_ptr<SoundMixer> gCallbackMixer;
bool gDeviceHeld = false;  // main thread only

void onChannelFinished(int channel) {
    std::lock_guard lock(gCallbackMutex);
    if (!gCallbackQueue)
        return;
    gCallbackQueue->post([mixer = gCallbackMixer, channel] {
        if (auto m = mixer.lock())
            m->finished(channel);
    });
}

}  // namespace

SoundSystem::SoundSystem(const Clock& clock, MainQueue& queue)
    : queue_(queue), workers_(std::make_unique<DecodeWorkers>()) {
    std::string reason;
    if (gDeviceHeld) {
        reason = "the device is already held by another sound system";
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
            reason = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!reason.empty()) {
        log("sound", "Audio device unavailable, the game runs without sound: " + reason);
        return;
    }
    gDeviceHeld = true;

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    mixer_ = std::make_shared<SoundMixer>(clock, queue, frameBytes, rate, kInitialMixerChannels,
                                          kMaxMixerChannels);
    {
        std::lock_guard lock(gCallbackMutex);
        gCallbackQueue = &queue;
        gCallbackMixer = mixer_;
    }
    Mix_ChannelFinished(onChannelFinished);
}

SoundSystem::~SoundSystem() {
    life_.end();
    close();
}

void SoundSystem::close() {
    // No decode runs on after this point: a system kept to the end of the process would otherwise have
    // its workers posting into a queue that is gone. The decodes not started answer as unreadable.
    workers_->stop();
    if (!mixer_)
        return;
    // No finished events after this point: the channels end as stopped.
    Mix_ChannelFinished(nullptr);
    {
        std::lock_guard lock(gCallbackMutex);
        gCallbackQueue = nullptr;
        gCallbackMixer.reset();
    }
    mixer_->shutdown();
    mixer_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceHeld = false;
}

std::shared_ptr<const Sound> SoundSystem::load(const std::string& path) {
    if (!mixer_) {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) {
            log("sound", "Cannot read sound '" + path + "': " + SDL_GetError());
            return nullptr;
        }
        SDL_RWclose(file);
        return std::make_shared<Sound>(std::vector<std::uint8_t>{}, 0, 0, path);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("sound", "Cannot load sound '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return std::make_shared<Sound>(std::move(pcm), mixer_->frameBytes(), mixer_->rate(), path);
}

void SoundSystem::loadLater(const std::string& path, LoadDone done) {
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    std::string why;
    const int frameBytes = mixer_ ? mixer_->frameBytes() : 0;
    const int channels = frameBytes / 2;
    const std::optional<std::size_t> frames =
        mixer_ && ogg && haveOggVorbisDecoder() && frameBytes == channels * 2
            ? oggVorbisFrames(path, mixer_->rate(), channels, why)
            : std::nullopt;
    if (!frames) {
        // The mixer's own loader, on the main thread: it converts other rates and formats, or says why not.
        queue_.post(guarded(life_, [this, path, done = std::move(done)] { done(load(path)); }));
        return;
    }
    if (*frames > static_cast<std::size_t>(kStreamLongerThanSeconds * mixer_->rate())) {
        // A music track: decoded as it plays, from its file.
        queue_.post(guarded(life_, [this, path, frames = *frames, done = std::move(done)] {
            if (!mixer_)
                return done(load(path));
            done(
                std::make_shared<Sound>(Sound::Streamed{frames}, mixer_->frameBytes(), mixer_->rate(), path));
        }));
        return;
    }
    // A longer effect decodes in parts on several workers, each into its own span of the sound's buffer;
    // the part that finishes last hands the sound over.
    struct Parts {
        std::vector<std::uint8_t> pcm;
        std::atomic<std::size_t> left{0};
        std::atomic<bool> failed{false};
    };
    constexpr std::size_t kPartFrames = 5 * 44100;
    const std::size_t count = std::clamp<std::size_t>(*frames / kPartFrames, 1, 4);
    auto parts = std::make_shared<Parts>();
    parts->pcm.resize(*frames * frameBytes);
    parts->left = count;
    queue_.expect();
    auto finish = [this, owner = life_.owner(), path, done = std::move(done), parts, frameBytes,
                   rate = mixer_->rate()]() mutable {
        queue_.postExpected(guarded(owner, [this, path, done, parts, frameBytes, rate]() mutable {
            if (parts->failed || !mixer_)
                return done(load(path));
            done(std::make_shared<Sound>(std::move(parts->pcm), frameBytes, rate, path));
        }));
    };
    auto shared = std::make_shared<decltype(finish)>(std::move(finish));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = *frames * i / count, to = *frames * (i + 1) / count;
        workers_->run([parts, shared, path, channels, from, to, frameBytes](bool run) {
            std::string partWhy;
            if (!run || !decodeOggVorbisPart(path, channels, from, to, parts->pcm.data() + from * frameBytes,
                                             partWhy))
                parts->failed = true;
            if (--parts->left == 0)
                (*shared)();
        });
    }
}

std::shared_ptr<SoundChannel> SoundSystem::play(const std::shared_ptr<const Sound>& sound,
                                                const SoundPlayOptions& options) {
    if (!mixer_)
        return nullptr;
    return mixer_->play(sound, options);
}

std::size_t SoundSystem::activeChannels() const {
    return mixer_ ? mixer_->activeChannels() : 0;
}

}  // namespace platform
