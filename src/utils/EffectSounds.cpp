#include "utils/EffectSounds.h"

#include "tavril/VelmoraGameFramework.h"
#include "tavril/depositary/VelmoraGameFrameworkDepositaryManager.h"
#include "tavril/media/VelmoraGameFrameworkSound.h"

EffectSounds::Slot& EffectSounds::slot() {
    static Slot s;
    return s;
}

void EffectSounds::install(Player player, Stopper stopper) {
    slot() = {std::move(player), std::move(stopper)};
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

void EffectSounds::stop(const std::string& key) {
    if (slot().stopper) {
        slot().stopper(key);
        return;
    }
    if (VelmoraGameFrameworkSound::exists())
        VelmoraGameFrameworkSound::instance().stop(key);
}
