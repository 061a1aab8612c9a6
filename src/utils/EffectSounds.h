#pragma once

#include <functional>
#include <string>

// The gameplay's sound effects: a sound of the media depositary "depositary_media" played once, at full
// volume and centred, and a keyed effect stopped. By default through the framework's sound; a test may
// install its own player.
class EffectSounds {
  public:
    using Player = std::function<void(const std::string& soundName)>;
    using Stopper = std::function<void(const std::string& key)>;

    EffectSounds() = delete;
    static void play(const std::string& soundName);
    static void stop(const std::string& key);
    // Null restores the framework's sound.
    static void install(Player player, Stopper stopper);

  private:
    struct Slot {
        Player player;
        Stopper stopper;
    };
    static Slot& slot();
};
