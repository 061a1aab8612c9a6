#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tavril/depositary/VelmoraGameFrameworkAbstractMediaDepositary.h"
#include "tavril/media/VelmoraMedia.h"
#include "tavril/media/VelmoraMediaChannel.h"

// A channel that only records what it is told; finish() ends it by itself.
class FakeChannel : public VelmoraMediaChannel {
  public:
    FakeChannel(std::string className, double startMs, int loops, double volume, double pan)
        : className(std::move(className)), startMs(startMs), loops(loops), volume_(volume), pan_(pan) {}

    void setVolume(double v) override { volume_ = v; }
    double volume() const override { return volume_; }
    void setPan(double p) override { pan_ = p; }
    double pan() const override { return pan_; }
    void stop() override {
        // A stop after the channel has ended is not counted, so stops == 1 means that the player
        // itself ended a running channel.
        if (playing_)
            ++stops;
        playing_ = false;
    }
    bool playing() const override { return playing_; }
    double positionMs() const override { return position; }
    platform::Connection onComplete(std::function<void()> listener) override {
        return completed_.connect(std::move(listener));
    }
    void finish() {
        // Cleared before the signal goes out, so a listener that asks playing() already sees an
        // ended channel. Unlike stop(), this leaves stops alone.
        playing_ = false;
        completed_.emit();
    }

    std::string className;
    double startMs;
    int loops;
    double position = 0;
    int stops = 0;

  private:
    double volume_;
    double pan_;
    bool playing_ = true;
    platform::Signal<> completed_;
};

// Every channel the fakes started, in order.
inline std::vector<std::shared_ptr<FakeChannel>>& startedChannels() {
    // The list shares ownership, so a channel can still be examined after the player has let it
    // go. It outlives a single test and has to be cleared between tests.
    static std::vector<std::shared_ptr<FakeChannel>> started;
    return started;
}

// A sound object whose plays give fake channels (or none, when `refuse` is set).
class FakeMedia : public VelmoraMedia {
  public:
    explicit FakeMedia(std::string className, bool refuse = false)
        : VelmoraMedia(std::move(className)), refuse_(refuse) {}
    std::shared_ptr<VelmoraMediaChannel> play(double startMs, int loops, double volume, double pan) override {
        if (refuse_)
            return nullptr;
        auto channel = std::make_shared<FakeChannel>(className(), startMs, loops, volume, pan);
        startedChannels().push_back(channel);
        return channel;
    }

  private:
    bool refuse_;
};

// A sound library that knows every name beginning with "Asset".
class FakeLibrary : public VelmoraGameFrameworkAbstractMediaDepositary {
  public:
    FakeLibrary() : VelmoraGameFrameworkAbstractMediaDepositary("fake_media") {}
    std::shared_ptr<VelmoraMedia> getMedia(const std::string& linkageName) const override {
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        if (linkageName.rfind("Asset", 0) != 0)
            return nullptr;
        return std::make_shared<FakeMedia>(linkageName);
    }
};
