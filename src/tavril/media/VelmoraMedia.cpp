/*
 * Starts a sound on the platform's mixer and hands the resulting channel back behind the
 * framework's channel interface. VelmoraMedia::play packs its arguments into the mixer's options,
 * and MixerChannel wraps what comes back by plain forwarding, so volume, pan and position are read
 * from the mixer and not kept here. The wrapper shares ownership of the mixer channel.
 */
#include "tavril/media/VelmoraMedia.h"

#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundSystem.h"

namespace {

// A mixer channel seen through the framework's channel interface.
class MixerChannel final : public VelmoraMediaChannel {
  public:
    // The channel must not be null, since the forwarding methods dereference it without a check.
    explicit MixerChannel(std::shared_ptr<platform::SoundChannel> channel) : channel_(std::move(channel)) {}

    void setVolume(double volume) override { channel_->setVolume(volume); }
    double volume() const override { return channel_->volume(); }
    void setPan(double pan) override { channel_->setPan(pan); }
    double pan() const override { return channel_->pan(); }
    void stop() override { channel_->stop(); }
    bool playing() const override { return channel_->playing(); }
    double positionMs() const override { return channel_->positionMs(); }
    platform::Connection onComplete(std::function<void()> listener) override {
        return channel_->onComplete(std::move(listener));
    }

  private:
    std::shared_ptr<platform::SoundChannel> channel_;
};

}  // namespace

VelmoraMedia::VelmoraMedia(std::string className, std::shared_ptr<const platform::Sound> sound,
                           std::shared_ptr<platform::SoundSystem> system)
    : className_(std::move(className)), sound_(std::move(sound)), system_(std::move(system)) {}

// Needs the samples alone, so the length is known even when there is no sound system.
double VelmoraMedia::durationMs() const {
    return sound_ ? sound_->durationMs() : 0.0;
}

std::shared_ptr<VelmoraMediaChannel> VelmoraMedia::play(double startMs, int loops, double volume,
                                                        double pan) {
    if (!sound_ || !system_)
        return nullptr;
    platform::SoundPlayOptions options;
    options.startMs = startMs;
    options.loops = loops;
    options.volume = volume;
    options.pan = pan;
    auto channel = system_->play(sound_, options);
    // Wrapping an empty result would give the caller a non-null object whose first call
    // dereferences null.
    if (!channel)
        return nullptr;
    return std::make_shared<MixerChannel>(std::move(channel));
}
