/*
 * Plays looped background music by moving each track's volume towards a target step by step.
 * Playing, stopping, pausing and switching set a track's status, volume and step or the master
 * factor nVolue_, then call update, which does the moving, drops tracks that have finished fading
 * out and runs the timer while something still moves. A track is held both in the ordered list and
 * in the map by name, and the two must change together.
 */
#include "tavril/media/VelmoraGameFrameworkMusic.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/runtime/Timer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/VelmoraGameFramework.h"
#include "tavril/extensions/VelmoraTraceModule.h"
#include "tavril/media/VelmoraMedia.h"

namespace {

// How close a volume must come to its target to be there.
constexpr double kNear = 0.1;
// A loop of this many further passes plays for as long as anyone listens.
constexpr int kLoops = 1000000;

std::string number(double v) {
    return VelmoraTraceModule::text(nlohmann::json(v));
}

}  // namespace

// The header only declares this type, so the destructor must stay in this file, where unique_ptr
// can see the full definition.
struct VelmoraGameFrameworkMusic::Connections {
    platform::Connection tick;
};

VelmoraGameFrameworkMusic::VelmoraGameFrameworkMusic(Token)
    : clock_(VelmoraEnvironment::current().clock), connections_(std::make_unique<Connections>()) {
    timerUpdate_ = std::make_shared<platform::Timer>(*clock_, UPDATE_PERIOD_MS);
    nVolue_ = bMusic_ ? nVolueMax_ : 0;
    connections_->tick = timerUpdate_->onTick.connect([this] { update(); });
    auto stored =
        VelmoraGameFramework::instance().getLocalStore(STORE_KEY, platform::StoreValueKind::Boolean);
    // The timer must exist by now, since setMusic can reach update, which starts or stops it. A
    // missing value counts as on and is written to the store.
    setMusic(stored ? stored->get<bool>() : true);
}

VelmoraGameFrameworkMusic::~VelmoraGameFrameworkMusic() {
    connections_->tick.disconnect();
    timerUpdate_->stop();
    for (const auto& track : vectorSoundChannels_)
        if (track->chanel)
            track->chanel->stop();
}

void VelmoraGameFrameworkMusic::play(std::shared_ptr<VelmoraMedia> sound, double /*startTime*/, double pan,
                                     double volume, double fadeInStep) {
    const std::string name = sound ? sound->className() : "null";
    if (volume == 1)
        volume = nVolueMax_;
    // Zero, negative and NaN steps become 1, because update divides by the step.
    if (!(fadeInStep > 0))
        fadeInStep = 1;
    else if (fadeInStep >= 10)
        fadeInStep = 10;
    // This must come before the lookup, because its update may already drop the track asked for,
    // which then starts anew. With step 10 a track at volume 1 only sinks to 0.9, is still found
    // and turns back; with step 1 it reaches 0 at once and is gone.
    stopAllMusic();
    auto it = arrFastSoundChannels_.find(name);
    if (it == arrFastSoundChannels_.end()) {
        if (!sound) {
            VelmoraTraceModule::instance().log({"Warning. Music '" + name + "' is not exist"});
        } else if (auto channel = sound->play(0, kLoops, 0, pan)) {
            auto track = std::make_shared<Track>();
            track->chanel = std::move(channel);
            track->name = name;
            track->pan = pan;
            track->volume = volume;
            track->fadeInStep = fadeInStep;
            // The channel starts at volume 0, matching current. With the switch off the track is
            // kept as STOPED, ready for applyActive to fade it in later.
            track->status = bMusic_ ? FADEIN : STOPED;
            track->current = 0;
            vectorSoundChannels_.push_back(track);
            arrFastSoundChannels_[name] = track;
        } else {
            VelmoraTraceModule::instance().log({"Warning. Music '" + name + "' has no free channel"});
        }
    } else {
        Track& track = *it->second;
        track.pan = pan;
        track.volume = volume;
        track.fadeInStep = fadeInStep;
        track.status = bMusic_ ? FADEIN : STOPED;
        track.chanel->setPan(pan);
    }
    update();
}

void VelmoraGameFrameworkMusic::stop(const std::string& name) {
    auto it = arrFastSoundChannels_.find(name);
    if (it == arrFastSoundChannels_.end())
        return;
    it->second->status = FADEOUT;
    update();
}

void VelmoraGameFrameworkMusic::stopAllMusic(double /*fadeOut*/) {
    for (const auto& track : vectorSoundChannels_) {
        track->status = FADEOUT;
        track->volume = 0;
    }
    update();
}

void VelmoraGameFrameworkMusic::activate(bool on) {
    if (bMusic_)
        applyActive(on);
}

// setMusic calls this directly, since activate would return early once bMusic_ is false. Paused
// tracks keep their channels, which are muted rather than stopped, so resuming does not start them
// over.
void VelmoraGameFrameworkMusic::applyActive(bool on) {
    if (on) {
        nVolue_ = nVolueMax_;
        // Tracks in FADEOUT are left alone, so resuming does not bring back one that was on its
        // way out.
        for (const auto& track : vectorSoundChannels_)
            if (track->status == STOPED)
                track->status = FADEIN;
    } else {
        nVolue_ = 0;
        for (const auto& track : vectorSoundChannels_)
            if (track->status == PLAYING)
                track->status = STOPED;
    }
    update();
}

void VelmoraGameFrameworkMusic::setMusic(bool on) {
    if (on != bMusic_) {
        bMusic_ = on;
        // What activate does, whatever the switch said before.
        applyActive(on);
    }
    VelmoraGameFramework::instance().setLocalStore(STORE_KEY, bMusic_);
}

void VelmoraGameFrameworkMusic::setVolume(double volume) {
    // Lasts until the next pause, resume or change of the switch, which set nVolue_ themselves.
    nVolue_ = volume;
    update();
}

void VelmoraGameFrameworkMusic::update() {
    bool moving = false;
    for (std::size_t i = 0; i < vectorSoundChannels_.size();) {
        // This copy keeps the track alive while it is erased from both containers below.
        auto track = vectorSoundChannels_[i];
        const bool silent = track->status == STOPED;
        const double target = silent ? 0.0 : track->volume * nVolue_;
        const double step = silent ? 1.0 : track->fadeInStep;
        // Each pass covers 1/step of the distance left. From 0 to 1 with step 2 the volume goes
        // 0.5, 0.75, 0.875, then 0.9375, which is within kNear and becomes 1.
        double v = track->current + (target - track->current) / step;
        if (std::abs(v - target) < kNear) {
            v = target;
            if (track->status == FADEIN) {
                track->status = bMusic_ ? PLAYING : STOPED;
            } else if (track->status == FADEOUT) {
                track->chanel->stop();
                arrFastSoundChannels_.erase(track->name);
                vectorSoundChannels_.erase(vectorSoundChannels_.begin() + static_cast<std::ptrdiff_t>(i));
                // The next track has moved into slot i, so i stays.
                continue;
            }
        } else {
            moving = true;
        }
        track->current = v;
        track->chanel->setVolume(v);
        track->chanel->setPan(track->pan);
        platform::log("debug", "Sound " + track->name + " " + number(v) + " " + number(target));
        ++i;
    }
    if (moving)
        timerUpdate_->start();
    else
        timerUpdate_->stop();
}

std::optional<std::string> VelmoraGameFrameworkMusic::status(const std::string& name) const {
    auto it = arrFastSoundChannels_.find(name);
    if (it == arrFastSoundChannels_.end())
        return std::nullopt;
    return it->second->status;
}

std::shared_ptr<VelmoraMediaChannel> VelmoraGameFrameworkMusic::channel(const std::string& name) const {
    auto it = arrFastSoundChannels_.find(name);
    return it == arrFastSoundChannels_.end() ? nullptr : it->second->chanel;
}

std::vector<std::string> VelmoraGameFrameworkMusic::tracks() const {
    std::vector<std::string> names;
    for (const auto& track : vectorSoundChannels_) names.push_back(track->name);
    return names;
}
