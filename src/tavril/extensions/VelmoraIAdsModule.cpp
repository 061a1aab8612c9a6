/*
 * Connects one iAd service to the add-ons' events and analytics. Each set-up drops its old
 * handlers, gets the service through setUp(), connects new handlers and only then asks for an ad.
 * Banner and full-screen ads share that service but hold separate connections. What a set-up
 * throws on the way ends as a log line and the failed event, while hiding, showing and destroying
 * the banner swallow their errors.
 */
#include "tavril/extensions/VelmoraIAdsModule.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "VelmoraGameFrameworkAddons.h"
#include "VelmoraGameFrameworkAddonsEvents.h"
#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/IAdExtension.h"
#include "tavril/extensions/VelmoraDebugTrace.h"
#include "tavril/extensions/VelmoraTraceModule.h"

namespace {
// Logged for whatever a set-up throws; the caught error's own text follows it and tells the causes
// apart.
constexpr const char* kMissing = "iAds::Error INI iAds System. Exctension should be in PACKAGE";
}

VelmoraIAdsModule::VelmoraIAdsModule(Token) {}

// The extension is looked up on each call, but a service made earlier is kept, so handlers already
// connected to its signals stay on the service in use.
void VelmoraIAdsModule::setUp() {
    const std::string error = lookUp(EXTENSION);
    main_ = platform::ExtensionRegistry::instance().findAs<platform::IAdExtension>(EXTENSION);
    // A null pointer without an error text from lookUp() is reported as an extension of another
    // interface.
    if (!main_)
        throw std::runtime_error(error.empty() ? "Error: the iAd extension has another interface" : error);
    if (!service_)
        service_ = main_->createService();
    if (!service_)
        throw std::runtime_error("Error: the iAd extension made no ad service");
}

void VelmoraIAdsModule::failed() {
    dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_FAILED);
}

void VelmoraIAdsModule::iniBannerAd(std::uint32_t position) {
    auto& trace = VelmoraTraceModule::instance();
    if (position == 0) {
        trace.log({"iAds::Disabled"});
        return;
    }
    try {
        // The old handlers go before setUp() can throw, so a failed set-up leaves no banner
        // handler connected.
        bannerBegin_.disconnect();
        bannerFinished_.disconnect();
        bannerLoaded_.disconnect();
        bannerError_.disconnect();
        setUp();
        const auto alignment =
            position == 1 ? platform::IAdService::Alignment::Top : platform::IAdService::Alignment::Bottom;
        auto& addons = VelmoraGameFrameworkAddons::instance();
        bannerBegin_ = service_->bannerActionBegin.connect([this, &addons](bool willLeave) {
            addons.trackEvent("ad_action_begin");
            if (willLeave)
                return;
            // Pairs begin with finish. An action with willLeave true is tracked but does not set
            // this flag, so with begin_ still false its finish is tracked and not announced.
            begin_ = true;
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_BEGIN);
        });
        bannerFinished_ = service_->bannerActionFinished.connect([this, &addons] {
            addons.trackEvent("ad_action_finished");
            if (!begin_)
                return;
            begin_ = false;
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_FINISHED);
        });
        bannerLoaded_ = service_->bannerLoaded.connect([this, &addons] {
            addons.trackEvent("ad_action_loaded");
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_LOADED);
        });
        bannerError_ = service_->bannerError.connect([this](const std::string&) { failed(); });
        // Comes after the connections, so a signal raised while the banner is being created
        // already finds its handler.
        service_->createBanner(alignment);
        trace.log({"iAds::Initialised"});
    } catch (...) {
        trace.log({kMissing, velmoraErrorText(std::current_exception())});
        failed();
    }
}

bool VelmoraIAdsModule::iniFullScreenAd() {
    auto& trace = VelmoraTraceModule::instance();
    try {
        fullBegin_.disconnect();
        fullFinished_.disconnect();
        fullLoaded_.disconnect();
        fullError_.disconnect();
        setUp();
        // The fallback banner reports through the banner handlers, and the result is false even
        // when that banner was set up.
        if (!service_->isInterstitialAvailable()) {
            iniBannerAd(1);
            return false;
        }
        auto& addons = VelmoraGameFrameworkAddons::instance();
        fullBegin_ = service_->interstitialActionBegin.connect([this, &addons] {
            addons.trackEvent("ad_inter_action_begin");
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_BEGIN);
        });
        fullFinished_ = service_->interstitialActionFinished.connect([this, &addons] {
            addons.trackEvent("ad_inter_action_finished");
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_INTERSITIALS_FINISHED);
        });
        fullLoaded_ = service_->interstitialLoaded.connect([this, &addons] {
            addons.trackEvent("ad_action_loaded");
            dispatchEventWith(VelmoraGameFrameworkAddonsEvents::IADS_LOADED);
        });
        fullError_ = service_->interstitialError.connect([this](const std::string&) { failed(); });
        service_->loadInterstitial(true);
        trace.log({"iAds::Initialised"});
        // Means that loading was requested; whether an ad arrived is told later by the loaded or
        // failed event.
        return true;
    } catch (...) {
        trace.log({kMissing, velmoraErrorText(std::current_exception())});
        failed();
        return false;
    }
}

// Does not call setUp(), so it is false until a set-up has made the service. A service that throws
// counts as unavailable.
bool VelmoraIAdsModule::available() const {
    if (!main_ || !service_)
        return false;
    try {
        return service_->isAvailable();
    } catch (...) {
        return false;
    }
}

void VelmoraIAdsModule::hideBanner() {
    if (!available())
        return;
    try {
        // An error here is dropped, with no log line and no failed event.
        service_->setBannerVisible(false, true);
    } catch (...) {
    }
}

void VelmoraIAdsModule::showBanner() {
    if (!available())
        return;
    try {
        service_->setBannerVisible(true, true);
    } catch (...) {
    }
}

void VelmoraIAdsModule::destroyBannerAd() {
    if (!available())
        return;
    try {
        service_->destroyBanner();
    } catch (...) {
    }
}
