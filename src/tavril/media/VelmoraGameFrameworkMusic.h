#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavril/VelmoraSingleton.h"

class VelmoraMedia;
class VelmoraMediaChannel;
namespace platform {
class Clock;
class Timer;
}  // namespace platform

// The framework's background music (the facade's `music`): one track at a time, looped, cross-faded when
// the track changes. Fades run on a repeating wall-clock timer of 1000/30 ms on the environment's clock,
// which runs only while some volume moves.
//
// The application registers timer() with its main loop (MainLoop::addTimer) so the fades advance; tests
// advance a manual clock and call timer()->update().
//
// The switch `music` is read from the framework store ("music") when the object is made (absent or not a
// Boolean: on) and written back on every set; so make it after the store is open.
class VelmoraGameFrameworkMusic : public VelmoraSingleton<VelmoraGameFrameworkMusic> {
  public:
    static constexpr const char* STORE_KEY = "music";
    static constexpr double UPDATE_PERIOD_MS = 1000.0 / 30.0;

    static constexpr const char* PLAYING = "playing";
    static constexpr const char* FADEIN = "fadein";
    static constexpr const char* FADEOUT = "fadeout";
    static constexpr const char* STOPED = "stoped";

    explicit VelmoraGameFrameworkMusic(Token);
    ~VelmoraGameFrameworkMusic();

    // Makes this track the one that plays: every other track fades out; the track (named by the sound's
    // class name) fades in from its beginning, or, when it is still fading out, turns back from where it
    // is. A null sound logs "Warning. Music 'null' is not exist" and only fades the others out. The start
    // time is not used; a volume of exactly 1 means the maximum; the fade step is kept within 1..10.
    void play(std::shared_ptr<VelmoraMedia> sound, double startTime = 0, double pan = 0, double volume = 1,
              double fadeInStep = 1);
    // Ends the named track: it moves to its volume at its step and is dropped there (at once when it is at
    // its volume already).
    void stop(const std::string& name);
    // Fades every track out to silence. The argument is not used.
    void stopAllMusic(double fadeOut = 0);
    // Pauses (false: silence at once) or resumes (true: fade in) the music without touching the switch;
    // nothing while the switch is off.
    void activate(bool on);

    bool music() const { return bMusic_; }
    void setMusic(bool on);
    // The master factor.
    double volume() const { return nVolue_; }
    void setVolume(double volume);

    std::shared_ptr<platform::Timer> timer() const { return timerUpdate_; }

    // What a track is doing: its status text and channel, or nothing for a track that is not kept.
    std::optional<std::string> status(const std::string& name) const;
    std::shared_ptr<VelmoraMediaChannel> channel(const std::string& name) const;
    // The kept tracks' names in the order they were first played.
    std::vector<std::string> tracks() const;

  private:
    struct Track {
        std::shared_ptr<VelmoraMediaChannel> chanel;
        std::string name;
        double pan = 0;
        double volume = 1;  // target before the master factor
        double fadeInStep = 1;
        std::string status;
        double current = 0;  // the channel's volume as the fades set it
    };
    void update();
    // Pauses (false) or resumes (true) the tracks, without looking at the music switch.
    void applyActive(bool on);

    double nVolue_ = 1;
    double nVolueMax_ = 1;
    bool bMusic_ = true;
    std::shared_ptr<platform::Clock> clock_;
    std::shared_ptr<platform::Timer> timerUpdate_;
    std::map<std::string, std::shared_ptr<Track>> arrFastSoundChannels_;
    std::vector<std::shared_ptr<Track>> vectorSoundChannels_;
    struct Connections;
    std::unique_ptr<Connections> connections_;
};
