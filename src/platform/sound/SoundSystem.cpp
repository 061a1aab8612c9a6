#include "platform/sound/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <optional>

#include "platform/base/DecodeWorkers.h"
#include "platform/base/FileBytes.h"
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
    mixer_ =
        std::make_shared<SoundMixer>(clock, queue, frameBytes, rate, kInitialMixerChannels, kMaxMixerChannels,
                                     [this](const std::shared_ptr<const Sound>& sound) { decode(sound); });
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
    const int frameBytes = mixer_ ? mixer_->frameBytes() : 0;
    const int channels = frameBytes / 2;
    if (!mixer_ || !ogg || !haveOggVorbisDecoder() || frameBytes != channels * 2) {
        // The mixer's own loader, on the main thread: it converts other rates and formats, or says why not.
        queue_.post(guarded(life_, [this, path, done = std::move(done)] { done(load(path)); }));
        return;
    }
    // A worker reads the file's headers: a music track is streamed from its file as it plays, an effect
    // keeps its file's bytes until its first play. What it cannot take goes to load() on the main thread.
    queue_.expect();
    const long longest = static_cast<long>(kStreamLongerThanSeconds * mixer_->rate());
    workers_->run([this, owner = life_.owner(), path, done = std::move(done), frameBytes, channels,
                   rate = mixer_->rate(), longest](bool run) mutable {
        std::string why;
        std::optional<std::size_t> frames = run ? oggVorbisFrames(path, rate, channels, why) : std::nullopt;
        const bool streamed = frames && *frames > static_cast<std::size_t>(longest);
        std::vector<std::uint8_t> bytes;
        if (frames && !streamed) {
            // The bytes kept are the ones checked.
            const auto read = readFileBytes(path, why);
            if (read)
                bytes = std::move(*read);
            frames = read ? oggVorbisFrames(bytes, rate, channels, why) : std::nullopt;
        }
        queue_.postExpected(guarded(owner, [this, path, done = std::move(done), frames, streamed,
                                            bytes = std::move(bytes), frameBytes, rate]() mutable {
            if (!frames || !mixer_)
                return done(load(path));
            if (streamed)
                return done(std::make_shared<Sound>(Sound::Streamed{*frames}, frameBytes, rate, path));
            done(std::make_shared<Sound>(Sound::Compressed{std::move(bytes), *frames}, frameBytes, rate,
                                         path));
        }));
    });
}

void SoundSystem::decode(const std::shared_ptr<const Sound>& sound) {
    if (sound->decoding_ || !sound->compressed())
        return;
    sound->decoding_ = true;
    const int channels = sound->frameBytes() / 2;
    struct Result {
        std::vector<std::uint8_t> pcm;
        std::string why;
        bool ran = false;
        bool damaged = false;
    };
    auto result = std::make_shared<Result>();
    queue_.expect();
    workers_->run([this, owner = life_.owner(), sound, channels, result](bool run) {
        if (run) {
            // The compressed bytes stay unchanged until the result below is handled on the main thread.
            result->pcm.resize(sound->frames() * static_cast<std::size_t>(sound->frameBytes()));
            result->damaged =
                !decodeOggVorbis(sound->ogg(), channels, sound->frames(), result->pcm.data(), result->why);
            result->ran = true;
        }
        // The sound takes its samples even when the system is gone, so that no later play waits for ever.
        queue_.postExpected([sound, result, start = guarded(owner, [this, sound] {
                                                if (mixer_)
                                                    mixer_->decoded(*sound);
                                            })]() mutable {
            if (!result->ran) {
                sound->decoding_ = false;
                return;
            }
            if (result->damaged)
                log("sound", "Sound '" + sound->source() + "' is damaged (" + result->why +
                                 "): it plays silent from the damage on");
            sound->decoded(std::move(result->pcm));
            start();
        });
    });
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
