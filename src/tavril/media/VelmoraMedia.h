#pragma once

#include <memory>
#include <string>

#include "tavril/media/VelmoraMediaChannel.h"

namespace platform {
class Sound;
class SoundSystem;
}  // namespace platform

// A sound object: one sound of the game by its linkage class name ("AssetMenuMusic", "AssetSound13"),
// as the media depositary hands it out. Every lookup gives a new object; the decoded samples behind it
// are shared. The class name is what identifies a music track and lets an effect be fetched again.
class VelmoraMedia {
  public:
    // `sound` and `system` may be null: such an object plays nothing (play gives null).
    VelmoraMedia(std::string className, std::shared_ptr<const platform::Sound> sound,
                 std::shared_ptr<platform::SoundSystem> system);
    virtual ~VelmoraMedia() = default;
    VelmoraMedia(const VelmoraMedia&) = delete;
    VelmoraMedia& operator=(const VelmoraMedia&) = delete;

    const std::string& className() const { return className_; }
    // The length of one pass in milliseconds (0 without samples).
    virtual double durationMs() const;

    // Starts the sound at startMs with that many further passes (negative: until stopped), at the volume
    // (0..1) and pan (-1..1). Null when nothing could play: no device, no free channel, no samples.
    virtual std::shared_ptr<VelmoraMediaChannel> play(double startMs, int loops, double volume, double pan);

  protected:
    // For test doubles that play nothing of their own.
    explicit VelmoraMedia(std::string className) : className_(std::move(className)) {}

  private:
    std::string className_;
    std::shared_ptr<const platform::Sound> sound_;
    std::shared_ptr<platform::SoundSystem> system_;
};
