#include "platform/sound/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

#include "platform/base/Log.h"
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

SoundSystem::SoundSystem(const Clock& clock, MainQueue& queue) {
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
    close();
}

void SoundSystem::close() {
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
