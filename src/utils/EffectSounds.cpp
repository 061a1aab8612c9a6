/*
 * Sends a sound request to the installed callback if there is one, otherwise looks the sound up by
 * name in the depositary and hands it to the framework's sound. The callbacks sit in one shared
 * slot that is read at call time, so an install takes effect from the next request.
 */
#include "utils/EffectSounds.h"

#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

EffectSounds::Slot& EffectSounds::slot() {
    static Slot s;
    return s;
}

void EffectSounds::install(Player player, Stopper stopper, Looper looper) {
    // All three are replaced together, so leaving out the looper clears one set earlier.
    slot() = {std::move(player), std::move(stopper), std::move(looper)};
}

void EffectSounds::play(const std::string& soundName) {
    if (slot().player) {
        slot().player(soundName);
        return;
    }
    auto sound = VelmoraGameFrameworkDepositaryManager::instance().getMedia(std::string("depositary_media"),
                                                                            soundName);
    VelmoraGameFrameworkSound::instance().play(sound, {}, 0, 1, false);
}

void EffectSounds::loop(const std::string& soundName, const std::string& key) {
    if (slot().looper) {
        slot().looper(soundName, key);
        return;
    }
    if (slot().player)
        return;  // a test's player without a looper hears no loops
    auto sound = VelmoraGameFrameworkDepositaryManager::instance().getMedia(std::string("depositary_media"),
                                                                            soundName);
    VelmoraGameFrameworkSound::instance().play(sound, key, 0, 1, true);
}

void EffectSounds::stop(const std::string& key) {
    if (slot().stopper) {
        slot().stopper(key);
        return;
    }
    // With no sound object there is nothing to stop, so instance() is not called.
    if (VelmoraGameFrameworkSound::exists())
        VelmoraGameFrameworkSound::instance().stop(key);
}
