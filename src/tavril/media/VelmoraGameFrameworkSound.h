#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "tavril/VelmoraSingleton.h"

class VelmoraMedia;
class VelmoraMediaChannel;

// The framework's sound effects (the facade's `sound`). An effect may be filed under a key so that it can
// be stopped or replaced by that key; an effect played without a key gets a key of its own ("snd_" and a
// running number) that no other effect shares.
//
// The switch `sound` is read from the framework store ("sound") when the object is made (absent or not a
// Boolean: on) and written back on every set. While it is off, effects still start, at volume 0, and a
// looping effect becomes audible when it is turned on. The object listens to the add-ons' iAd module:
// "iads_intersitials_begin" pauses every effect, "iads_intersitials_finished" restarts them.
class VelmoraGameFrameworkSound : public VelmoraSingleton<VelmoraGameFrameworkSound> {
  public:
    static constexpr const char* STORE_KEY = "sound";
    // A loop runs this many further passes (for ever, in practice).
    static constexpr int LOOPS = 1000000;

    explicit VelmoraGameFrameworkSound(Token);
    ~VelmoraGameFrameworkSound();

    // Plays the sound under the key at the volume times the switch's factor; true when this call started a
    // channel. Under a key already filed: with the same loop flag the running sound goes on with the new
    // parameters (false); with the other flag it is restarted at its position with the new arguments. A null
    // sound logs "Warning. Music '<class>' is not exist" and gives false; no free channel gives false.
    bool play(std::shared_ptr<VelmoraMedia> sound, const std::string& key = {}, double pan = 0,
              double volume = 1, bool loop = false, double positionMs = 0);
    // Stops and forgets the effect under the key.
    void stop(const std::string& key);
    void stopAllSounds();
    // false: stops every effect's channel and keeps the effects; true: restarts every kept effect from its
    // beginning with a fresh sound of its class (from the depositary manager).
    void activate(bool on);

    bool sound() const { return bSound_; }
    void setSound(bool on);
    // The factor the switch restores; it takes effect at the next change of the switch.
    double volume() const { return nVolueMax_; }
    void setVolume(double volume) { nVolueMax_ = volume; }

    // The effect under a key: its channel and class name, or nothing.
    std::shared_ptr<VelmoraMediaChannel> channel(const std::string& key) const;
    std::optional<std::string> className(const std::string& key) const;
    std::vector<std::string> keys() const;

  private:
    struct Effect {
        std::shared_ptr<VelmoraMediaChannel> chanel;
        std::string name;       // the key
        std::string nameClass;  // the sound's class name
        bool loop = false;
        double pan = 0;
        double volume = 1;
        platform::Connection ended;
    };
    void forget(const std::string& key);
    void ended(const std::string& key, const VelmoraMediaChannel* channel);
    void applySwitch();

    double nVolue_ = 1;
    double nVolueMax_ = 1;
    bool bSound_ = true;
    std::uint64_t nextKey_ = 0;
    std::map<std::string, std::shared_ptr<Effect>> arrFastSoundChannels_;
    std::map<const VelmoraMediaChannel*, std::string> dicFastSoundChannels_;
    std::vector<platform::Connection> listeners_;
};
