/*
 * Plays sound effects, each under a key, and keeps them in a map until they end, are stopped or
 * are replaced. A second map leads from the channel back to the key, and play and forget change
 * both together. When an effect ends by itself, ended removes it and restarts it if it loops;
 * activate stops and restarts the kept effects around interstitial ads. The sound switch only
 * mutes, by setting the master factor nVolue_ to 0.
 */
#include "tavril/media/VelmoraGameFrameworkSound.h"

#include <nlohmann/json.hpp>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/extensions/VelmoraIAdsModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/media/VelmoraMedia.h"

VelmoraGameFrameworkSound::VelmoraGameFrameworkSound(Token) {
    // setSound applies the switch only when it changes, so nVolue_ has to be brought in line with
    // the initial bSound_ here.
    applySwitch();
    auto& iads = VelmoraGameFrameworkAddons::instance().iadsadobe();
    listeners_.push_back(
        iads.addEventListener(VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_BEGIN,
                              [this](const VelmoraGameFrameworkEvent&) { activate(false); }));
    listeners_.push_back(iads.addEventListener(VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_FINISHED,
                                               [this](const VelmoraGameFrameworkEvent&) { activate(true); }));
    auto stored =
        VelmoraGameFramework::instance().getLocalStore(STORE_KEY, platform::StoreValueKind::Boolean);
    setSound(stored ? stored->get<bool>() : true);
}

VelmoraGameFrameworkSound::~VelmoraGameFrameworkSound() {
    listeners_.clear();
    stopAllSounds();
}

// Returns true only when a new channel was started. An unused key starts the sound; a used key
// with the same loop flag only gets new parameters and returns false; a changed loop flag restarts
// it at its current position.
bool VelmoraGameFrameworkSound::play(std::shared_ptr<VelmoraMedia> sound, const std::string& key, double pan,
                                     double volume, bool loop, double positionMs) {
    const std::string nameClass = sound ? sound->className() : "null";
    // An effect without a key gets one that no other effect has.
    const std::string name = key.empty() ? "snd_" + std::to_string(++nextKey_) : key;
    auto it = arrFastSoundChannels_.find(name);
    if (it == arrFastSoundChannels_.end()) {
        if (!sound) {
            VelmoraTraceModule::instance().log({"Warning. Music '" + nameClass + "' is not exist"});
            return false;
        }
        // With the switch off the effect still starts, at volume 0, so that switching on later can
        // make it audible.
        auto channel = sound->play(positionMs, loop ? LOOPS : 0, volume * nVolue_, pan);
        if (!channel)
            return false;
        auto effect = std::make_shared<Effect>();
        effect->chanel = channel;
        effect->name = name;
        effect->nameClass = nameClass;
        effect->loop = loop;
        effect->pan = pan;
        effect->volume = volume;
        // The raw pointer serves as an identity only: ended compares it, and the second map uses
        // it as its key.
        const VelmoraMediaChannel* raw = channel.get();
        effect->ended = channel->onComplete([this, name, raw] { ended(name, raw); });
        arrFastSoundChannels_[name] = effect;
        dicFastSoundChannels_[raw] = name;
        return true;
    }
    Effect& effect = *it->second;
    if (effect.loop == loop) {
        // The running sound goes on under its new parameters.
        effect.nameClass = nameClass;
        effect.pan = pan;
        effect.volume = volume;
        effect.chanel->setVolume(volume * nVolue_);
        effect.chanel->setPan(pan);
        return false;
    }
    // The position is read before forget, which drops the effect and frees the key, so the call
    // below takes the path for a new key.
    const double at = effect.chanel->positionMs();
    forget(name);
    return play(std::move(sound), name, pan, volume, loop, at);
}

void VelmoraGameFrameworkSound::forget(const std::string& key) {
    auto it = arrFastSoundChannels_.find(key);
    if (it == arrFastSoundChannels_.end())
        return;
    auto effect = it->second;
    // Disconnected before the stop, so that stopping cannot reach ended and restart a loop.
    effect->ended.disconnect();
    effect->chanel->stop();
    dicFastSoundChannels_.erase(effect->chanel.get());
    arrFastSoundChannels_.erase(it);
}

void VelmoraGameFrameworkSound::ended(const std::string& key, const VelmoraMediaChannel* channel) {
    auto it = arrFastSoundChannels_.find(key);
    // A completion from a channel that has since been replaced under this key is ignored.
    if (it == arrFastSoundChannels_.end() || it->second->chanel.get() != channel)
        return;
    // The parameters are copied out because forget drops the entry they live in; the restart gets
    // a new channel.
    const Effect effect{nullptr,
                        it->second->name,
                        it->second->nameClass,
                        it->second->loop,
                        it->second->pan,
                        it->second->volume,
                        {}};
    forget(key);
    if (effect.loop)
        play(VelmoraGameFrameworkDepositaryManager::instance().getMedia(std::nullopt, effect.nameClass), key,
             effect.pan, effect.volume, effect.loop, 0);
}

void VelmoraGameFrameworkSound::stop(const std::string& key) {
    forget(key);
}

void VelmoraGameFrameworkSound::stopAllSounds() {
    for (const auto& key : keys()) forget(key);
}

void VelmoraGameFrameworkSound::activate(bool on) {
    // keys returns a copy, so entries may be dropped and added during the walk; a key gone in the
    // meantime is skipped.
    for (const auto& key : keys()) {
        auto it = arrFastSoundChannels_.find(key);
        if (it == arrFastSoundChannels_.end())
            continue;
        // Pausing stops the channels but keeps the entries, which hold what the restart needs.
        if (!on) {
            it->second->chanel->stop();
            continue;
        }
        const std::string nameClass = it->second->nameClass;
        const double pan = it->second->pan;
        const double volume = it->second->volume;
        const bool loop = it->second->loop;
        forget(key);
        // The restart begins at 0, not where the pause fell, and takes the sound by class name
        // from the depositary.
        play(VelmoraGameFrameworkDepositaryManager::instance().getMedia(std::nullopt, nameClass), key, pan,
             volume, loop, 0);
    }
}

void VelmoraGameFrameworkSound::setSound(bool on) {
    if (on != bSound_) {
        bSound_ = on;
        applySwitch();
    }
    VelmoraGameFramework::instance().setLocalStore(STORE_KEY, bSound_);
}

void VelmoraGameFrameworkSound::applySwitch() {
    // Running effects are rescaled in place: one with volume 0.5 goes to 0 when switched off and
    // back to half of nVolueMax_ when switched on.
    nVolue_ = bSound_ ? nVolueMax_ : 0;
    for (const auto& [key, effect] : arrFastSoundChannels_) {
        effect->chanel->setVolume(effect->volume * nVolue_);
        effect->chanel->setPan(effect->pan);
    }
}

std::shared_ptr<VelmoraMediaChannel> VelmoraGameFrameworkSound::channel(const std::string& key) const {
    auto it = arrFastSoundChannels_.find(key);
    return it == arrFastSoundChannels_.end() ? nullptr : it->second->chanel;
}

std::optional<std::string> VelmoraGameFrameworkSound::className(const std::string& key) const {
    auto it = arrFastSoundChannels_.find(key);
    if (it == arrFastSoundChannels_.end())
        return std::nullopt;
    return it->second->nameClass;
}

std::vector<std::string> VelmoraGameFrameworkSound::keys() const {
    std::vector<std::string> all;
    for (const auto& [key, effect] : arrFastSoundChannels_) all.push_back(key);
    return all;
}
