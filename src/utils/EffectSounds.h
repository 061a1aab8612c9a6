#pragma once

#include <functional>
#include <string>

// The gameplay's sound effects: a sound of the media depositary "depositary_media" played once, at full
// volume and centred, a sound looping under a key, and a keyed effect stopped. By default through the
// framework's sound; a test may install its own player.
class EffectSounds {
  public:
    using Player = std::function<void(const std::string& soundName)>;
    using Stopper = std::function<void(const std::string& key)>;
    using Looper = std::function<void(const std::string& soundName, const std::string& key)>;

    EffectSounds() = delete;
    static void play(const std::string& soundName);
    static void stop(const std::string& key);
    // Plays the sound looping under the key, at full volume and centred.
    static void loop(const std::string& soundName, const std::string& key);
    // Null restores the framework's sound.
    static void install(Player player, Stopper stopper, Looper looper = {});

  private:
    struct Slot {
        Player player;
        Stopper stopper;
        Looper looper;
    };
    static Slot& slot();
};
