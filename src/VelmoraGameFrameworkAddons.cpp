// VelmoraGameFrameworkAddons: The facade itself: its making, its pieces, the display layer and the start-up
// (the steps that make the service ready, the GPU context, the runtime's activation and suspension). Each
// concept's own class is in VelmoraGameFrameworkAddons<Concept>.

#include "VelmoraGameFrameworkAddons.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "VelmoraGameFrameworkAddonsEvents.h"
#include "VelmoraGameFrameworkAddonsLocalisation.h"
#include "platform/runtime/NativeStage.h"
#include "tavril/IDisplayLayer.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraDevicesModule.h"
#include "tavril/extensions/VelmoraGameCenterModule.h"
#include "tavril/extensions/VelmoraGoogleGameServiceModule.h"
#include "tavril/extensions/VelmoraInterstitialModule.h"
#include "tavril/extensions/VelmoraMoreGamesModule.h"
#include "tavril/extensions/VelmoraRateBoxModule2.h"
#include "tavril/extensions/VelmoraSocialModule.h"
#include "tavril/extensions/VelmoraTraceModule.h"

// Builds the service and carries it from launch to readiness. The constructor passes the platform,
// viewport and loader pieces to those built after them, so the members' declaration order matters.
// ini prepares the stage, descriptor, store and preroll; setTavril binds the display layer, whose
// context signal runs contextCreated. That handler and the preroll's callback both add to
// readyCount_, and stepDone starts the remaining modules and schedules the ready event when the
// sum reaches three. Platform listeners stop and restart the layer from then on.
VelmoraGameFrameworkAddons::VelmoraGameFrameworkAddons(Token)
    : platform_(VelmoraEnvironment::current().profile),
      viewport_(platform_),
      modules_(platform_),
      loaders_(platform_),
      preroll_(platform_, viewport_, loaders_, [this](std::uint32_t steps) { stepsDone(steps); }) {
    moreGamesUrl_ = VelmoraEnvironment::current().moreGamesUrl;

    const platform::PlatformProfile& profile = platform_.profile();
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"-------------VelmoraGameFrameworkAddon v", version, " Tavril:", "none"});
    trace.log({"isAir", isAir()});
    trace.log({"isFlashPlayer", isFlashPlayer()});
    trace.log({"isBrowser", isBrowser()});
    trace.log({"isOther", profile.playerType == "External"});
    trace.log({"isIOs", isIOs()});
    trace.log({"isAndroid", isAndroid()});
    trace.log({profile.version});
    trace.log({"-------------"});
    if (!profile.runtimeVersion.empty())
        trace.log({profile.runtimeVersion});
    trace.log({"-------------"});
}

// Members are destroyed in reverse order of declaration: life_ goes first, then the connections
// and the pieces, and tavril_ last.
VelmoraGameFrameworkAddons::~VelmoraGameFrameworkAddons() = default;

// Drops what was tied to the previous layer, namely the running colour fade and both context
// listeners, then points the delays at the new one. The layer may be null, so other methods test
// tavril_ before using it.
void VelmoraGameFrameworkAddons::setTavril(std::shared_ptr<IDisplayLayer> layer) {
    tavril_ = std::move(layer);
    utilities_.stopFade();
    contextCreated_.disconnect();
    contextError_.disconnect();
    delays_.follow(tavril_.get());
}

void VelmoraGameFrameworkAddons::setTavril(std::shared_ptr<IDisplayLayer> layer,
                                           platform::Signal<>* contextCreated,
                                           platform::Signal<>* contextError) {
    // Must come before the connects below: the one-argument form disconnects both context
    // connections and would cut listeners made earlier.
    setTavril(std::move(layer));
    // Multi-touch simulation, error checking and anti-aliasing have no counterpart: touches are single,
    // the renderer reports its own failures and draws at full quality.
    if (contextError) {
        contextError_ = contextError->connect(
            [this] { dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_ERROR); });
    }
    // The parameter hides the method of the same name, hence the explicit this-> in the lambda.
    if (contextCreated)
        contextCreated_ = contextCreated->connect([this] { this->contextCreated(); });
}

bool VelmoraGameFrameworkAddons::setLocalStore(const std::string& key, nlohmann::json value) {
    return store_.set(key, std::move(value));
}

std::optional<nlohmann::json> VelmoraGameFrameworkAddons::getLocalStore(const std::string& key) const {
    return store_.get(key);
}

// --- start-up -----------------------------------------------------------------------------------------

void VelmoraGameFrameworkAddons::ini(platform::NativeStage* stage, const std::string& storeName,
                                     PictureSource preroll, PictureSource border,
                                     std::shared_ptr<const pugi::xml_document> descriptor,
                                     const std::string& language, std::uint32_t adsPos, bool debug,
                                     const std::string& scale) {
    (void)storeName;
    (void)language;
    (void)adsPos;
    auto& trace = VelmoraTraceModule::instance();
    if (started_) {
        trace.log({"Warning VelmoraGameFrameworkAddons: ini runs once, the second call is ignored"});
        return;
    }
    // Set before any other step, so a call to ini made from within one of them is ignored too.
    started_ = true;
    setStage(stage);
    if (stage)
        stage->setScaleMode("noScale");
    setDebug(debug);
    // Has to precede openStore, which builds the store's name from the app_name read out of this
    // descriptor.
    setDescriptor(std::move(descriptor));
    setScaleMode(scale);
    openStore();

    preroll_.show(std::move(preroll), std::move(border));

    // The more-games address holds a "{time}" that keeps caches from answering: one random value a run.
    const std::string marker = "{time}";
    // Only the first marker is replaced, and an address without one stays as it is. With a random
    // value of 0.25, "?t={time}" becomes "?t=0.25"; with no random source it becomes "?t=0".
    if (auto at = moreGamesUrl_.find(marker); at != std::string::npos) {
        const auto& random = VelmoraEnvironment::current().random;
        std::ostringstream value;
        value << (random ? random() : 0.0);
        moreGamesUrl_.replace(at, marker.size(), value.str());
    }

    VelmoraMoreGamesModule::instance().ini();
    interstitial().init();
    preroll_.makeDepositary();
    devices().ini();
    VelmoraGameFrameworkAddonsLocalisation::ini();

    if (isAir() && stage) {
        // The runtime's own activation listeners, ahead of the context handler's.
        runtimeListeners_.push_back(stage->onActivate.connect([this] {
            // The layer is looked up at each event, since these listeners are registered before
            // the framework binds one. Once a context exists, registerActivation's listeners call
            // start and stop as well, so the layer must bear repeated calls.
            if (tavril_)
                tavril_->start();
            VelmoraMoreGamesModule::instance().update();
            VelmoraTraceModule::instance().log(
                VelmoraTraceModule::CONSOLE, {"ACTIVATE", this->stage() ? this->stage()->frameRate() : 0.0});
        }));
        runtimeListeners_.push_back(
            stage->onSuspend.connect([] { VelmoraTraceModule::instance().log({"SUSPEND"}); }));
        runtimeListeners_.push_back(stage->onDeactivate.connect([this] {
            if (tavril_)
                tavril_->stop();
            VelmoraMoreGamesModule::instance().natificate();
            VelmoraTraceModule::instance().log(
                VelmoraTraceModule::CONSOLE,
                {"DEACTIVATE", this->stage() ? this->stage()->frameRate() : 0.0});
        }));
    }
}

void VelmoraGameFrameworkAddons::contextCreated() {
    // Without a native pulse only the display delays are attached.
    if (nativeFrames_) {
        attachDelayDrivers(*nativeFrames_);
    } else {
        delays_.attachDisplay(tavril_.get());
    }
    trackEvent("initialized");
    if (isAir()) {
        updateViewPort();
        registerActivation();
    } else {
        updateViewPort();
        // The web build uses the same flag for its resize listener as registerActivation does for
        // its own. Only one of the two branches runs on a platform, so one flag keeps later
        // contexts from adding a second set.
        if (stage() && !activationRegistered_) {
            activationRegistered_ = true;
            runtimeListeners_.push_back(stage()->onResize.connect([this](int, int) {
                if (!tavril_)
                    return;
                tavril_->stop();
                updateViewPort();
                tavril_->start();
            }));
        }
    }
    if (tavril_)
        tavril_->start();
    // Dispatched before the step is counted, so listeners to this event run before this context
    // can complete the start-up.
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_CONTEXT3D_CREATE);
    ++readyCount_;
    stepDone();
}

// The runtime's activation as the service's events, registered with the first context only: a context
// made again later must not double them.
void VelmoraGameFrameworkAddons::registerActivation() {
    platform::NativeStage* stage = this->stage();
    // With no stage the flag stays unset, so a later context can still register the listeners.
    if (activationRegistered_ || !stage)
        return;
    activationRegistered_ = true;
    runtimeListeners_.push_back(stage->onActivate.connect([this] {
        updateViewPort();
        if (tavril_) {
            tavril_->start();
            // Draws at once with the refitted viewport, before listeners hear of the activation.
            tavril_->renderFrame();
        }
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_ACTIVE);
    }));
    runtimeListeners_.push_back(stage->onDeactivate.connect([this] {
        // Stopped before the event goes out: a display delay registered by a listener waits until
        // the layer runs again.
        if (tavril_)
            tavril_->stop();
        dispatchEventWith(VelmoraGameFrameworkAddonsEvents::TAVRIL_DIACTIVATE);
    }));
}

void VelmoraGameFrameworkAddons::stepsDone(std::uint32_t steps) {
    // Several steps may arrive in one call: with the context already counted, 1 + 2 gives 3 and
    // stepDone checks the sum once.
    readyCount_ += steps;
    stepDone();
}

void VelmoraGameFrameworkAddons::stepDone() {
    // An exact comparison, so a context made again after readiness moves the count to 4 and does
    // not start the modules twice.
    if (readyCount_ != 3)
        return;
    // Only queued here, so the four modules below are started before the ready event is sent. The
    // life_ guard drops the call if the service is gone by then.
    delay([this] { dispatchEventWith(VelmoraGameFrameworkAddonsEvents::READY); }, 1, life_);
    gamecenter().ini();
    google_game_service().init();
    ratebox().ini();
    social().ini();
}
